#include "workspace/annotate/MarkEditor.h"

#include "core/MessagePort.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PictureMemory.h"
#include "workspace/ScreenCursor.h"
#include "workspace/StatusPanels.h"
#include "workspace/annotate/MarkDocument.h"
#include "workspace/annotate/MarkSidecar.h"
#include "workspace/annotate/MarkToolStrip.h"
#include "workspace/annotate/MarkTools.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

namespace workspace::annotate {

namespace {

// Tools that draw remember a style of their own; the selection tool and the eyedropper show the last one.
bool drawingTool(Tool tool) {
    return tool != Tool::Select && tool != Tool::Eyedropper;
}

QString sectionOf(Tool tool) {
    return QStringLiteral("Annotate.") + QString::fromLatin1(toolInfo(tool).objectName);
}

} // namespace

MarkEditor::MarkEditor(ImageWorkspace& pages, QString settingsFile, QObject* parent)
    : QObject(parent)
    , pages_(pages)
    , settingsFile_(std::move(settingsFile))
    , style_(MarkStyle::read(settingsFile_))
    , recent_(readRecentColours(settingsFile_))
    , toolActions_(makeToolActions(this)) {
    if (MarkStyle::stored(settingsFile_, sectionOf(tool_)))
        style_ = MarkStyle::read(settingsFile_, sectionOf(tool_));
    toolActions_->setEnabled(false);
    for (QAction* a : toolActions_->actions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setChecked(toolOf(a) == tool_);
        // Checked by a click, a key, the menu or an accessibility client's toggle of its button (which
        // checks the action without triggering it): each way chooses the tool.
        connect(a, &QAction::toggled, this, [this, a](bool on) {
            if (on && toolOf(a) != tool_) setTool(toolOf(a));
        });
    }
    // Another page shown, or a new one made: the edited page goes back to its ordinary behaviour.
    connect(pages_.pageControl(), &QTabWidget::currentChanged, this, [this] {
        if (isActive() && pages_.activePage() != page_) leave();
    });
}

MarkEditor::~MarkEditor() {
    leave();
}

ImagePage* MarkEditor::page() const {
    return page_;
}

MarkCanvas* MarkEditor::canvas() const {
    return canvas_;
}

MarkToolStrip* MarkEditor::strip() const {
    return strip_;
}

MarkDocument* MarkEditor::document() const {
    return page_ ? MarkDocument::existing(page_->image()) : nullptr;
}

bool MarkEditor::enter() {
    ImagePage* page = pages_.activePage();
    if (isActive()) {
        if (page == page_) return true;
        leave();
    }
    if (!page || page->image()->picture().isEmpty()) return false;
    ImageView* view = page->image();
    // A selection drag under way ends here; the band itself stays as it is.
    if (pages_.Selecting) resetScreenCursor();
    pages_.Selecting = false;
    page_ = page;
    active_ = true;
    // A page closed while edited takes the mode with it.
    connect(page, &QObject::destroyed, this, &MarkEditor::leave);
    MarkDocument* doc = MarkDocument::of(view);
    offerSavedMarks(view, doc);
    canvas_ = new MarkCanvas(view, doc);
    canvas_->setStyle(style_, false);
    canvas_->setTool(tool_);
    strip_ = new MarkToolStrip(page, toolActions_);
    strip_->setStyle(style_);
    strip_->setRecentColours(recent_);
    toolActions_->setEnabled(true);
    connect(strip_, &MarkToolStrip::styleChosen, this, &MarkEditor::setStyle);
    connect(strip_, &MarkToolStrip::undoClicked, this, &MarkEditor::undo);
    connect(strip_, &MarkToolStrip::redoClicked, this, &MarkEditor::redo);
    connect(strip_, &MarkToolStrip::deleteClicked, this, &MarkEditor::deleteSelected);
    connect(strip_, &MarkToolStrip::applyClicked, this, &MarkEditor::applyAndLeave);
    connect(strip_, &MarkToolStrip::doneClicked, this, &MarkEditor::leave);
    connect(doc, &MarkDocument::changed, this, &MarkEditor::refreshStrip);
    connect(canvas_, &MarkCanvas::selectionChanged, this, &MarkEditor::refreshStrip);
    connect(canvas_, &MarkCanvas::colourPicked, this, &MarkEditor::pickColour);
    connect(canvas_, &MarkCanvas::cropWanted, this, &MarkEditor::cropTo);
    connect(strip_, &MarkToolStrip::resizeChosen, this, &MarkEditor::resizeBy);
    connect(doc, &MarkDocument::resized, this, &MarkEditor::followSize);
    connect(canvas_, &MarkCanvas::pointerMoved, this, [this](QPoint at) {
        pages_.status()->setPanelText(2, QStringLiteral("(%1 , %2)").arg(at.x()).arg(at.y()));
    });
    connect(canvas_, &MarkCanvas::contextMenuWanted, this, [this](QPoint at) {
        if (QMenu* menu = pages_.PopupMenu1()) menu->popup(at);
    });

    // The edit keys belong to the page, so they never take keys from the rest of the window.
    auto key = [this, page](const QList<QKeySequence>& keys, auto work) {
        auto* a = new QAction(page);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, work);
        page->addAction(a);
        keys_.append(a);
    };
    key({QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undo(); });
    key({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { redo(); });
    key({QKeySequence(Qt::Key_Delete)}, [this] { deleteSelected(); });
    key({QKeySequence(Qt::Key_Escape)}, [this] { escape(); });

    refreshStrip();
    canvas_->setFocus(Qt::OtherFocusReason);
    emit activeChanged(true);
    return true;
}

void MarkEditor::offerSavedMarks(ImageView* view, MarkDocument* doc) {
    const QString file = view->property(kSidecarProperty).toString();
    if (file.isEmpty()) return;
    view->setProperty(kSidecarProperty, QVariant());
    if (doc->hasMarks()) return;
    const SidecarLoad saved = readSidecar(file);
    if (!saved.ok) return; // changed since, damaged or gone: the picture is edited as it is
    const core::Answer answer = core::showMessage(
        pages_.pageControl()->window(),
        QStringLiteral(
            "이 그림에는 다시 고칠 수 있는 표시가 함께 저장되어 있습니다.\n표시를 불러와 고치시겠습니까?"),
        core::Icon::Question, core::Buttons::YesNo);
    if (answer != core::Answer::Yes) return;
    doc->restoreSaved(saved.base, saved.marks);
    followSize();
}

void MarkEditor::leave() {
    if (!active_) return;
    active_ = false;
    toolActions_->setEnabled(false);
    if (page_) disconnect(page_, &QObject::destroyed, this, nullptr);
    if (canvas_) canvas_->finishText();
    // The canvas had the focus; handing it on by itself would scroll the page to show its picture
    // control, so the scroll box takes it, and the view stays where the user was working.
    QScrollArea* scroll = page_ ? page_->scrollBox() : nullptr;
    const QPoint at =
        scroll ? QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value())
               : QPoint();
    if (scroll && canvas_ && canvas_->hasFocus()) scroll->setFocus(Qt::OtherFocusReason);
    for (const QPointer<QAction>& a : std::as_const(keys_))
        delete a.data();
    keys_.clear();
    // Either may be the sender of the click that leaves.
    for (QWidget* w : {static_cast<QWidget*>(canvas_.data()), static_cast<QWidget*>(strip_.data())}) {
        if (!w) continue;
        w->hide();
        w->deleteLater();
    }
    if (canvas_) canvas_->removeFromView();
    canvas_.clear();
    strip_.clear();
    page_.clear();
    if (scroll) {
        auto restore = [scroll = QPointer<QScrollArea>(scroll), at] {
            if (!scroll) return;
            scroll->horizontalScrollBar()->setValue(at.x());
            scroll->verticalScrollBar()->setValue(at.y());
        };
        restore();
        // Again once the strip's room has gone back to the picture.
        QTimer::singleShot(0, scroll, restore);
    }
    emit activeChanged(false);
}

void MarkEditor::applyAndLeave() {
    if (canvas_) canvas_->finishText();
    if (MarkDocument* doc = document()) doc->settle();
    leave();
}

void MarkEditor::toggle() {
    if (isActive() && pages_.activePage() == page_)
        leave();
    else
        enter();
}

void MarkEditor::escape() {
    if (canvas_ && canvas_->textEditor())
        canvas_->finishText();
    else
        leave();
}

void MarkEditor::setTool(Tool tool) {
    if (tool == Tool::Eyedropper && tool_ != Tool::Eyedropper) beforeEyedropper_ = tool_;
    tool_ = tool;
    // Each drawing tool comes back with the style it was last used with.
    if (drawingTool(tool) && MarkStyle::stored(settingsFile_, sectionOf(tool))) {
        style_ = MarkStyle::read(settingsFile_, sectionOf(tool));
        if (strip_) strip_->setStyle(style_);
        if (canvas_) canvas_->setStyle(style_, false);
    }
    for (QAction* a : toolActions_->actions())
        if (toolOf(a) == tool && !a->isChecked()) a->setChecked(true);
    if (!canvas_) return;
    canvas_->setTool(tool);
    // A mark stays selected only for the selection tool: the style chosen for the next mark must not
    // change one picked earlier.
    if (tool != Tool::Select) canvas_->select(0);
}

void MarkEditor::pickColour(const QColor& colour) {
    // Back to the tool used before, in its own style, now with the colour taken.
    setTool(beforeEyedropper_);
    MarkStyle taken = style_;
    taken.colour = colour;
    setStyle(taken);
}

void MarkEditor::setStyle(const MarkStyle& style) {
    if (style == style_) return;
    if (style.colour != style_.colour) {
        recent_.removeAll(style.colour);
        recent_.prepend(style.colour);
        recent_ = recent_.mid(0, kRecentColours);
        writeRecentColours(settingsFile_, recent_);
        if (strip_) strip_->setRecentColours(recent_);
    }
    style_ = style;
    style_.write(settingsFile_);
    if (drawingTool(tool_)) style_.write(settingsFile_, sectionOf(tool_));
    if (strip_) strip_->setStyle(style_);
    if (canvas_) canvas_->setStyle(style_, true);
}

void MarkEditor::undo() {
    if (canvas_) canvas_->finishText();
    if (MarkDocument* doc = document()) doc->undo();
}

void MarkEditor::redo() {
    if (canvas_) canvas_->finishText();
    if (MarkDocument* doc = document()) doc->redo();
}

void MarkEditor::deleteSelected() {
    if (canvas_) canvas_->deleteSelected();
}

void MarkEditor::followSize() {
    // The page's size text and zoomed size follow the picture, as after a crop of the selection.
    pages_.ApplyZoom();
    if (ImageView* view = page_ ? page_->image() : nullptr)
        pages_.status()->setPanelText(1, ImageWorkspace::SizeText(view->picture()));
}

void MarkEditor::cropTo(const QRect& pictureArea) {
    MarkDocument* doc = document();
    if (!doc || !canvas_) return;
    canvas_->finishText();
    const QImage& original = doc->original().image();
    const QRect area = pictureArea & original.rect();
    if (area.width() < 2 || area.height() < 2 || area == original.rect()) return;
    QVector<Mark> marks = doc->marks();
    for (Mark& m : marks) {
        for (QPointF& p : m.points)
            p -= area.topLeft();
        ++m.revision;
    }
    doc->reshape(Picture::fromBitmap(original.copy(area)), std::move(marks));
}

void MarkEditor::resizeBy(int percent) {
    MarkDocument* doc = document();
    if (!doc || !canvas_ || percent <= 0 || percent == 100) return;
    canvas_->finishText();
    const QImage& original = doc->original().image();
    const double f = percent / 100.0;
    const QSize size(qMax(1, qRound(original.width() * f)), qMax(1, qRound(original.height() * f)));
    if (!pictureFits(size)) return;
    const QImage scaled = original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return;
    const double fx = double(size.width()) / original.width(), fy = double(size.height()) / original.height();
    QVector<Mark> marks = doc->marks();
    for (Mark& m : marks) {
        for (QPointF& p : m.points)
            p = QPointF(p.x() * fx, p.y() * fy);
        m.width = qMax(1, qRound(m.width * f));
        m.fontSize = qMax(4, qRound(m.fontSize * f));
        ++m.revision;
    }
    doc->reshape(Picture::fromBitmap(scaled), std::move(marks));
}

void MarkEditor::refreshStrip() {
    if (!strip_) return;
    const MarkDocument* doc = document();
    const bool selected = canvas_ && canvas_->selectedMark();
    strip_->setHistory(doc && doc->canUndo(), doc && doc->canRedo(), selected);
    strip_->setStyleTarget(selected);
}

} // namespace workspace::annotate
