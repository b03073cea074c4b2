/*
 * Runs the tabbed image pages. Each new ImagePage gets a tab and becomes active, and its image
 * control's mouse, double-click, hover and context-menu events are wired to the workspace's
 * handlers, which then re-emit them for other listeners. Zoom is kept as the track bar value;
 * ApplyZoom combines it with the active picture's size to give the control's shown size.
 * changingByProgram_ mutes the currentChanged handler while code adds, removes or switches pages,
 * so those paths refresh the status texts themselves. One pop-up menu serves all pages; it is
 * rebuilt whenever the page actions are set, and its paste and close items follow the enabled
 * state of those actions.
 */
#include "workspace/ImageWorkspace.h"

#include "core/HintText.h"
#include "core/MessagePort.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/PageIcons.h"
#include "workspace/PictureFile.h"
#include "workspace/ScreenCursor.h"
#include "workspace/StatusPanels.h"
#include "workspace/TFullScreen.h"
#include "workspace/ZoomMath.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>

namespace workspace {

namespace {
// The text that showNoPictureMessage shows when a command needs a page and none exists.
const QString kNoPicture = QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!");

// A picture counts if the clipboard has image data or a file reference that pastedPictureFile
// resolves; no mime data counts as none.
bool clipboardHoldsPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasImage() || !pastedPictureFile(data).isEmpty());
}
} // namespace

ImageWorkspace::ImageWorkspace(QTabWidget* pageControl, StatusPanels* status, QWidget* mainWindow,
                               QObject* parent)
    : QObject(parent)
    , pageControl_(pageControl)
    , status_(status)
    , mainWindow_(mainWindow) {
    pageControl_->setTabPosition(QTabWidget::East);
    // Only tab switches made by the user reach PageControl1Change; programmatic switches set
    // changingByProgram_ first.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this] {
        if (!changingByProgram_) PageControl1Change();
    });
    // Built here without paste or close actions; setPageActions rebuilds it once those exist.
    buildPopupMenu();
}

ImageWorkspace::~ImageWorkspace() = default;

void ImageWorkspace::setZoomControls(QSlider* trackBar, QAbstractButton* pctBtn) {
    trackBar_ = trackBar;
    pctBtn_ = pctBtn;
    connect(trackBar_, &QSlider::valueChanged, this, &ImageWorkspace::TrackBar1Change);
    connect(pctBtn_, &QAbstractButton::clicked, this, &ImageWorkspace::PctBtnClick);
}

void ImageWorkspace::setPageActions(const QList<QAction*>& pageDependent, QAction* paste, QAction* close) {
    pageActions_ = pageDependent;
    pasteAction_ = paste;
    closeAction_ = close;
    buildPopupMenu();
}

int ImageWorkspace::pageCount() const {
    return pageControl_->count();
}

ImagePage* ImageWorkspace::activePage() const {
    return qobject_cast<ImagePage*>(pageControl_->currentWidget());
}

ImagePage* ImageWorkspace::page(int index) const {
    return qobject_cast<ImagePage*>(pageControl_->widget(index));
}

ImageView* ImageWorkspace::ActivePageImage() const {
    ImagePage* p = activePage();
    return p ? p->image() : nullptr;
}

// currentChanged is emitted synchronously inside setCurrentIndex, so the flag is already set when
// the handler checks it.
void ImageWorkspace::setActiveByProgram(int index) {
    changingByProgram_ = true;
    pageControl_->setCurrentIndex(index);
    changingByProgram_ = false;
}

ImagePage* ImageWorkspace::NewImagePage() {
    auto* page = new ImagePage;
    // The new tab's index is the count before adding, which also numbers the caption: with two
    // pages open, the new one is "Image2".
    const int position = pageControl_->count();
    changingByProgram_ = true;
    // Adding the first tab to an empty widget makes it current and emits currentChanged, which the
    // flag mutes here too.
    pageControl_->addTab(page, pageIcon(0), QStringLiteral("Image%1").arg(position));
    changingByProgram_ = false;
    setActiveByProgram(position);
    bindImageEvents(page->image());

    // The selection state is shared by all pages, so it is reset here; otherwise a drag begun on
    // the previous page would carry over.
    Selecting = false;
    SelRect = {};
    EnableImageActions();
    // The band belongs to the selection just dropped, so it goes from the page it was shown on.
    removeBand();
    BandShown = false;
    return page;
}

void ImageWorkspace::bindImageEvents(ImageView* image) {
    // A custom policy makes a right-click emit a control-relative position, which is mapped to
    // global coordinates for the shared menu.
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &QWidget::customContextMenuRequested, this,
            [this, image](const QPoint& pos) { popupMenu_->popup(image->mapToGlobal(pos)); });
    // The workspace handler runs before the signal is emitted. For a double-click, the signal
    // comes only after the modal full-screen view has closed.
    connect(image, &ImageView::doubleClicked, this, [this, image] {
        NewImageDblClick();
        emit imageDoubleClicked(image);
    });
    connect(image, &ImageView::mousePressed, this, [this, image](QMouseEvent* e) {
        NewImageMouseDown(image, e->button(), e->position());
        emit imageMousePressed(image, e);
    });
    connect(image, &ImageView::mouseMoved, this, [this, image](QMouseEvent* e) {
        NewImageMouseMove(image, e->position());
        emit imageMouseMoved(image, e);
    });
    connect(image, &ImageView::mouseReleased, this, [this, image](QMouseEvent* e) {
        NewImageMouseUp(image, e->button(), e->position());
        emit imageMouseReleased(image, e);
    });
    // The control's hint (set when a file is opened) goes to the first status panel while the
    // pointer rests on the picture.
    connect(image, &ImageView::entered, this, [this, image] {
        if (!image->hint().isEmpty()) status_->setPanelText(0, core::longHint(image->hint()));
    });
    connect(image, &ImageView::left, this, [this, image] {
        // The panel is cleared only by a control that set it, so a control without a hint leaves
        // other texts alone.
        if (!image->hint().isEmpty()) status_->setPanelText(0, QString());
    });
}

void ImageWorkspace::setPageIcon(ImagePage* page, int icon) {
    if (!page) return;
    // Stored on the page as well as set on its tab, so the icon number can be read back later.
    page->PageIcon = icon;
    pageControl_->setTabIcon(pageControl_->indexOf(page), pageIcon(icon));
}

QString ImageWorkspace::SizeText(const Picture& picture) {
    if (picture.isEmpty()) return QStringLiteral(" ");
    return QStringLiteral(" Height: %1 pixels  Width: %2 pixels ").arg(picture.height()).arg(picture.width());
}

void ImageWorkspace::FillActivePage(const Picture& picture, int icon, int askToSave) {
    ImagePage* page = activePage();
    if (!page) return;
    ImageView* image = page->image();
    image->setPicture(picture);
    image->AskToSave = askToSave;
    // Panel 1 takes the size text and panel 4 the colour depth text; the zoom is left as it is.
    status_->setPanelText(1, SizeText(picture));
    status_->setPanelText(4, QStringLiteral(" Color Depth: Device"));
    setPageIcon(page, icon);
}

void ImageWorkspace::FillImagePage(const QImage& bitmap, int icon) {
    // A filled bitmap gets AskToSave 1, so closing its page asks whether to save it first.
    FillActivePage(Picture::fromBitmap(bitmap), icon, 1);
    if (trackBar_) {
        // Blocked so that setting 100 does not run TrackBar1Change; the labels are set here and
        // ApplyZoom runs once below.
        const QSignalBlocker block(trackBar_);
        trackBar_->setValue(100);
        trackBar_->setToolTip(QStringLiteral("100%"));
    }
    if (pctBtn_) pctBtn_->setText(QStringLiteral("100%"));
    ApplyZoom();
}

void ImageWorkspace::announceCapture(const QString& kind) {
    if (ImagePage* page = activePage()) emit pageCaptured(page, kind);
}

void ImageWorkspace::announceSaved(ImagePage* page, const QString& path) {
    if (page) emit pageSaved(page, path);
}

void ImageWorkspace::EnableImageActions() {
    // The page-dependent actions and the track bar follow whether any page exists; paste follows
    // the clipboard instead.
    const bool any = pageCount() > 0;
    for (QAction* a : pageActions_)
        a->setEnabled(any);
    if (trackBar_) trackBar_->setEnabled(any);
    if (pasteAction_) pasteAction_->setEnabled(clipboardHoldsPicture());
}

void ImageWorkspace::ClearStatusPanels() {
    for (int i = 0; i < StatusPanels::PanelCount; ++i)
        status_->setPanelText(i, QString());
}

int ImageWorkspace::zoomPercent() const {
    // Without a track bar the zoom stays at 100 percent.
    return trackBar_ ? trackBar_->value() : 100;
}

void ImageWorkspace::ApplyZoom() {
    ImageView* image = ActivePageImage();
    if (!image) return;
    // The shown size is derived from the picture's own size and the percentage, so the control is
    // resized to the zoomed picture.
    const QSize size = zoomedSize(image->picture().size(), zoomPercent());
    image->setShownSize(size);
}

void ImageWorkspace::TrackBar1Change() {
    const QString text = QStringLiteral("%1%").arg(zoomPercent());
    if (trackBar_) trackBar_->setToolTip(text);
    if (pctBtn_) pctBtn_->setText(text);
    ApplyZoom();
}

void ImageWorkspace::showNoPictureMessage() const {
    core::showMessage(mainWindow_, kNoPicture);
}

void ImageWorkspace::PctBtnClick() {
    if (pageCount() == 0) {
        showNoPictureMessage();
        return;
    }
    // When the value is already 100, no valueChanged is emitted, so the label and ApplyZoom below
    // still bring the page to 100 percent.
    if (trackBar_) trackBar_->setValue(100); // raises TrackBar1Change when the position changes
    if (pctBtn_) pctBtn_->setText(QStringLiteral("100%"));
    ApplyZoom();
}

void ImageWorkspace::PageControl1Change() {
    ImageView* image = ActivePageImage();
    if (image) status_->setPanelText(1, SizeText(image->picture()));
    status_->setPanelText(2, QStringLiteral(" "));
    status_->setPanelText(3, QStringLiteral(" "));
}

void ImageWorkspace::ProgressUpdate(ProgressStage stage, int percentDone) {
    // The Running stage shows the percentage in the window caption and on the bar; any other stage
    // restores the fixed program caption.
    if (stage == ProgressStage::Running) {
        mainWindow_->setWindowTitle(QStringLiteral("%1%").arg(percentDone));
        if (progressBar_) progressBar_->setValue(percentDone);
    } else {
        mainWindow_->setWindowTitle(QStringLiteral("Pixora Ver6.0"));
    }
    // Decoding holds the GUI thread; let the caption and the bar reach the screen without taking
    // any user input meanwhile.
    if (progressBar_ && progressBar_->isVisible()) progressBar_->repaint();
    // Paints and other non-input events run here, while clicks and keys wait until decoding
    // returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImageWorkspace::NewImageDblClick() {
    ImageView* image = ActivePageImage();
    if (!image || image->picture().isEmpty()) return;
    // The button's release goes to the viewer, so the press of the double-click must not leave a
    // selection running that would drag a band behind the pointer afterwards.
    Selecting = false;
    resetScreenCursor();
    // Modal and on the stack: exec blocks until the viewer closes, and the cursor is reset again
    // afterwards.
    TFullScreen viewer(mainWindow_);
    viewer.setPicture(image->picture().image());
    viewer.exec();
    resetScreenCursor();
}

void ImageWorkspace::removeActivePage() {
    const int index = pageControl_->currentIndex();
    // currentIndex is -1 when there are no pages, so there is nothing to remove.
    if (index < 0) return;
    QWidget* page = pageControl_->widget(index);
    // removeTab changes the current tab and only takes the widget out of the tab widget, so the
    // page is deleted afterwards.
    changingByProgram_ = true;
    pageControl_->removeTab(index);
    changingByProgram_ = false;
    delete page;
    // The page before the closed one becomes active; closing the first makes the last one active.
    if (pageControl_->count() > 0) {
        // Closing index 2 of 4 activates index 1. Closing index 0 of 3 leaves two pages and
        // activates index 1, the last. The switch is muted, so PageControl1Change is called
        // directly.
        setActiveByProgram(index > 0 ? index - 1 : pageControl_->count() - 1);
        PageControl1Change();
    }
}

void ImageWorkspace::buildPopupMenu() {
    // The menu is created only once. clear() drops the old items on each rebuild, and connections
    // whose context object is a dropped item go with it.
    if (!popupMenu_) {
        popupMenu_ = new QMenu(mainWindow_);
        // The clipboard may have changed since the last page action.
        connect(popupMenu_, &QMenu::aboutToShow, this, [this] {
            if (pasteAction_) pasteAction_->setEnabled(clipboardHoldsPicture());
        });
    }
    popupMenu_->clear();
    // Copy and Paste act on a focused text field only, never on a picture.
    auto textFieldAction = [this](const QString& caption, const QKeySequence& key, auto op) {
        QAction* a = popupMenu_->addAction(caption);
        a->setShortcut(key);
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, [op] {
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) (edit->*op)();
        });
    };
    textFieldAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &QLineEdit::copy);
    popupMenu_->addAction(QStringLiteral("Copy To Selection"))->setEnabled(false);
    textFieldAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), &QLineEdit::paste);
    if (pasteAction_) {
        // The item follows the paste command: usable only while the clipboard holds a picture.
        QAction* paste = popupMenu_->actions().constLast();
        connect(pasteAction_, &QAction::changed, paste,
                [paste, src = pasteAction_] { paste->setEnabled(src->isEnabled()); });
        paste->setEnabled(pasteAction_->isEnabled());
    }
    popupMenu_->addAction(QStringLiteral("Undo"))->setEnabled(false);
    popupMenu_->addSeparator();
    popupMenu_->addAction(QStringLiteral("Crop"))->setEnabled(false);
    popupMenu_->addSeparator();
    QMenu* depth = popupMenu_->addMenu(QStringLiteral("Color &Depth"));
    auto* group = new QActionGroup(depth);
    // An exclusive group of disabled colour depth items; only the first is checked, because the
    // group is still empty when it is added.
    for (const char* caption : {"&Device", "&Black and White", "16 Color", "256 Color", "15 Bit High Color",
                                "16 Bit High Color", "24 Bit Color", "32 Bit Color"}) {
        QAction* a = depth->addAction(QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setChecked(group->actions().isEmpty());
        a->setEnabled(false);
        group->addAction(a);
    }
    popupMenu_->addSeparator();
    // The Close item triggers closeAction_ and follows its enabled state; without a close action
    // the item stays disabled.
    if (closeAction_) {
        QAction* close = popupMenu_->addAction(QStringLiteral("&Close"));
        connect(close, &QAction::triggered, closeAction_, &QAction::trigger);
        connect(closeAction_, &QAction::changed, close,
                [close, src = closeAction_] { close->setEnabled(src->isEnabled()); });
        close->setEnabled(closeAction_->isEnabled());
    } else {
        popupMenu_->addAction(QStringLiteral("&Close"))->setEnabled(false);
    }
}

} // namespace workspace
