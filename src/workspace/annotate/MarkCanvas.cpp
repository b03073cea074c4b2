/*
 * Turns pointer and keyboard input over a page's image control into marks held by a MarkDocument,
 * converting every position between control pixels and picture pixels by the ratio of the widget's
 * size to the picture's size. A press picks an action from the current tool and, for drags, opens
 * a document step; moves then rewrite the dragged mark from a saved copy or extend a stroke; the
 * release closes the step, so each drag becomes one undo entry. Text is typed in a temporary
 * QPlainTextEdit whose mark is written back by finishText. The widget paints only the selection
 * frame, its corner handles and the crop rectangle.
 */
#include "workspace/annotate/MarkCanvas.h"

#include "workspace/ImageView.h"
#include "workspace/annotate/MarkDocument.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtMath>

namespace workspace::annotate {

namespace {

// Screen pixels, so handles keep the same size at any zoom; handleAt accepts a square twice this
// wide around each corner.
constexpr int kHandle = 8;     // side of a resize handle, screen pixels
// Turned into picture pixels by hitTest: at a control twice the picture's size, 5 screen pixels
// are 2.5 picture pixels.
constexpr double kReach = 5.0; // how near the pointer must come to a thin mark, screen pixels

// Select, Eyedropper and Crop make no marks; they fall through to Pen only so the function always
// returns a kind.
MarkKind kindOf(Tool tool) {
    switch (tool) {
    case Tool::Pen:
        return MarkKind::Pen;
    case Tool::Line:
        return MarkKind::Line;
    case Tool::Arrow:
        return MarkKind::Arrow;
    case Tool::Rectangle:
        return MarkKind::Rectangle;
    case Tool::Ellipse:
        return MarkKind::Ellipse;
    case Tool::Highlighter:
        return MarkKind::Highlighter;
    case Tool::Text:
        return MarkKind::Text;
    case Tool::Step:
        return MarkKind::Step;
    case Tool::Pixelate:
        return MarkKind::Pixelate;
    case Tool::Blur:
        return MarkKind::Blur;
    case Tool::Select:
    case Tool::Eyedropper:
    case Tool::Crop:
        break;
    }
    return MarkKind::Pen;
}

void applyStyle(Mark& m, const MarkStyle& style) {
    m.colour = style.colour;
    m.width = style.width;
    m.opacity = style.opacity;
    m.fontSize = style.fontSize;
    m.filled = style.filled;
    // Keeps an out-of-range stored setting inside the three TextBox values.
    m.textBox = TextBox(std::clamp(style.textBox, 0, 2));
    m.outline = style.outline;
    m.bold = style.bold;
    m.fontFamily = style.fontFamily;
    m.dashed = style.dashed;
    m.doubleHead = style.doubleHead;
    // Example: width 3 gives qMax(12, 12) = 12, width 5 gives 20, and opacity 100 becomes 40.
    if (m.kind == MarkKind::Highlighter) {
        // A highlighter is broad and lets the picture show through, whatever the line settings are.
        m.width = qMax(12, style.width * 4);
        m.opacity = qMin(style.opacity, 40);
    }
}

// Projects p onto the segment, clamping the parameter to the segment's ends; a zero-length segment
// falls back to the distance from a.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}

} // namespace

// The pixel size is the mark's font size converted to control pixels along x, so the editor shows
// text at the size it will have in the picture, with 4 as the smallest size.
QFont MarkCanvas::editorFont(const Mark& mark) const {
    QFont font;
    if (!mark.fontFamily.isEmpty()) font.setFamily(mark.fontFamily);
    font.setBold(mark.bold);
    font.setPixelSize(qMax(4, qRound(toControl({double(mark.fontSize), 0}).x())));
    return font;
}

// Parented to the view, so it is deleted with it and covers exactly the view's rectangle.
MarkCanvas::MarkCanvas(ImageView* view, MarkDocument* document)
    : QWidget(view)
    , view_(view)
    , document_(document) {
    setObjectName(QStringLiteral("MarkCanvas"));
    setGeometry(view->rect());
    // Tracking without a pressed button lets mouseMoveEvent report pointerMoved on every move.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // Watches the view for resizes, which is how zoom changes reach the canvas.
    view->installEventFilter(this);
    connect(document, &MarkDocument::changed, this, [this] {
        // A mark gone by undo or settling cannot stay selected.
        if (selected_ && indexOf(selected_) < 0) {
            selected_ = 0;
            emit selectionChanged();
        }
        update();
    });
    show();
}

MarkCanvas::~MarkCanvas() = default;

void MarkCanvas::removeFromView() {
    if (view_) view_->removeEventFilter(this);
    if (document_) disconnect(document_, nullptr, this, nullptr);
}

// Control to picture: with a 1000-pixel-wide picture on a 500-pixel-wide canvas, x 100 becomes
// 200. An empty picture or canvas leaves the position unchanged rather than dividing by zero.
QPointF MarkCanvas::toPicture(QPointF pos) const {
    const QSize picture = view_->picture().size();
    if (picture.isEmpty() || width() <= 0 || height() <= 0) return pos;
    return {pos.x() * picture.width() / width(), pos.y() * picture.height() / height()};
}

QPointF MarkCanvas::toControl(QPointF pos) const {
    const QSize picture = view_->picture().size();
    if (picture.isEmpty()) return pos;
    return {pos.x() * width() / picture.width(), pos.y() * height() / picture.height()};
}

// Typed text is committed before the tool changes, so it is not left behind in an editor the new
// tool ignores.
void MarkCanvas::setTool(Tool tool) {
    finishText();
    tool_ = tool;
    setCursor(tool == Tool::Select       ? Qt::ArrowCursor
              : tool == Tool::Text       ? Qt::IBeamCursor
              : tool == Tool::Eyedropper ? Qt::PointingHandCursor
              : tool == Tool::Crop       ? Qt::CrossCursor
                                         : Qt::CrossCursor);
}

// While text is typed, the editor's font and colour follow the new style at once, and the edited
// mark takes the style so finishText writes it with these settings.
void MarkCanvas::setStyle(const MarkStyle& style, bool toSelected) {
    style_ = style;
    if (textEdit_) {
        QFont font = textEdit_->font();
        font.setPixelSize(qMax(4, qRound(toControl({double(style.fontSize), 0}).x())));
        textEdit_->setFont(font);
        QPalette pal = textEdit_->palette();
        pal.setColor(QPalette::Text, style.colour);
        textEdit_->setPalette(pal);
        textEditedMark_.colour = style.colour;
        textEditedMark_.fontSize = style.fontSize;
        textEditedMark_.opacity = style.opacity;
        applyStyle(textEditedMark_, style);
        textEdit_->setFont(editorFont(textEditedMark_));
    }
    const int index = indexOf(selected_);
    if (!toSelected || index < 0 || !document_) return;
    QVector<Mark> marks = document_->marks();
    Mark& m = marks[index];
    applyStyle(m, style);
    // The revision bump is what lets the document's changed-area test see this mark as changed and
    // redraw it.
    ++m.revision;
    // Taken before the change because a new width or font can change the mark's bounds;
    // repaintSelection repaints the union of old and new frames.
    const QRect before = selectionFrame();
    document_->change(std::move(marks));
    repaintSelection(before);
}

// Linear search by id; id 0 stands for no mark and always gives -1.
int MarkCanvas::indexOf(int id) const {
    if (!document_ || id == 0) return -1;
    const QVector<Mark>& marks = document_->marks();
    for (int i = 0; i < marks.size(); ++i)
        if (marks[i].id == id) return i;
    return -1;
}

const Mark* MarkCanvas::selectedMark() const {
    const int index = indexOf(selected_);
    return index < 0 ? nullptr : &document_->marks()[index];
}

void MarkCanvas::select(int id) {
    if (id == selected_) return;
    const QRect before = selectionFrame();
    selected_ = id;
    repaintSelection(before);
    emit selectionChanged();
}

// The old frame is taken before selected_ is cleared, because afterwards selectionFrame is empty.
void MarkCanvas::deleteSelected() {
    const int index = indexOf(selected_);
    if (index < 0) return;
    QVector<Mark> marks = document_->marks();
    marks.removeAt(index);
    const QRect before = selectionFrame();
    selected_ = 0;
    document_->change(std::move(marks));
    repaintSelection(before);
    emit selectionChanged();
}

// Walks from the end of the list, so the mark drawn last, on top, wins. Strokes, lines and arrows
// are tested by distance to each segment within half their width plus the reach; other kinds by
// their bounds grown by the reach.
int MarkCanvas::hitTest(QPointF p) const {
    if (!document_) return -1;
    const double reach = toPicture({kReach, 0}).x();
    const QVector<Mark>& marks = document_->marks();
    for (int i = int(marks.size()) - 1; i >= 0; --i) {
        const Mark& m = marks[i];
        switch (m.kind) {
        case MarkKind::Pen:
        case MarkKind::Highlighter:
        case MarkKind::Line:
        case MarkKind::Arrow: {
            const double tolerance = m.width / 2.0 + reach;
            // A line or arrow has only its two ends; the last k pairs a point with itself, so it
            // tests the distance to that end alone.
            const int count =
                m.kind == MarkKind::Line || m.kind == MarkKind::Arrow ? 2 : int(m.points.size());
            for (int k = 0; k < count && k < m.points.size(); ++k) {
                const QPointF b = m.points[qMin(k + 1, count - 1)];
                if (distanceToSegment(p, m.points[k], b) <= tolerance) return i;
            }
            break;
        }
        default:
            if (QRectF(m.bounds()).adjusted(-reach, -reach, reach, reach).contains(p)) return i;
            break;
        }
    }
    return -1;
}

// Compared in control coordinates so the grab area does not shrink with zoom; corner 0 is tried
// first where both are in reach.
int MarkCanvas::handleAt(QPointF pos) const {
    const Mark* m = selectedMark();
    if (!m || !m->isBox() || m->points.size() < 2) return -1;
    for (int k = 0; k < 2; ++k) {
        const QPointF c = toControl(m->points[k]);
        if (qAbs(pos.x() - c.x()) <= kHandle && qAbs(pos.y() - c.y()) <= kHandle) return k;
    }
    return -1;
}

QRect MarkCanvas::selectionFrame() const {
    const Mark* m = selectedMark();
    if (!m) return {};
    // bounds() is an inclusive QRect, so one pixel is added to its bottom-right to reach the far
    // edge before converting; the frame is then grown by kHandle to cover the handles drawn on the
    // corners.
    const QRectF r(toControl(m->bounds().topLeft()),
                   toControl(QPointF(m->bounds().bottomRight()) + QPointF(1, 1)));
    return r.toAlignedRect().adjusted(-kHandle, -kHandle, kHandle, kHandle);
}

void MarkCanvas::repaintSelection(const QRect& before) {
    update(before | selectionFrame());
}

// A box mark starts as two equal corners, so a Box drag only has to move points[1].
Mark MarkCanvas::newMark(MarkKind kind, QPointF at) {
    Mark m;
    m.kind = kind;
    m.points = {at};
    if (m.isBox()) m.points.append(at);
    applyStyle(m, style_);
    m.id = document_->nextId();
    return m;
}

void MarkCanvas::mousePressEvent(QMouseEvent* event) {
    if (!document_ || event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    // A click while text is typed first ends that text; with the Text tool the click does nothing
    // else, so it does not open a second editor at once.
    if (textEdit_) {
        finishText();
        if (tool_ == Tool::Text) return;
    }
    const QPointF at = toPicture(event->position());
    dragStart_ = at;
    if (tool_ == Tool::Eyedropper) {
        // The colour the page shows there, marks included.
        const QImage& shown = view_->picture().image();
        const QPoint pixel(qFloor(at.x()), qFloor(at.y()));
        if (shown.rect().contains(pixel)) emit colourPicked(QColor(shown.pixel(pixel)));
        return;
    }
    if (tool_ == Tool::Crop) {
        select(0);
        drag_ = Drag::Crop;
        cropEnd_ = at;
        return;
    }
    if (tool_ == Tool::Select) {
        // A handle of the selected mark wins over hit testing, so its corner can be grabbed even
        // where another mark lies on top.
        const int handle = handleAt(event->position());
        const int hit = handle >= 0 ? indexOf(selected_) : hitTest(at);
        select(hit >= 0 ? document_->marks()[hit].id : 0);
        if (hit < 0) return;
        drag_ = handle >= 0 ? Drag::Resize : Drag::Move;
        dragIndex_ = hit;
        dragHandle_ = handle;
        // Move and Resize are computed from this copy and the press position, so pointer deltas do
        // not accumulate rounding.
        dragOriginal_ = document_->marks()[hit];
        // Opened here and closed in mouseReleaseEvent, so the whole drag becomes one undo entry.
        document_->beginStep();
        return;
    }
    if (tool_ == Tool::Text) {
        const int hit = hitTest(at);
        // Clicking an existing text mark reopens it for editing at its own corner instead of
        // starting a new one there.
        if (hit >= 0 && document_->marks()[hit].kind == MarkKind::Text)
            startText(document_->marks()[hit].points[0], document_->marks()[hit].id);
        else
            startText(at, 0);
        return;
    }
    Mark m = newMark(kindOf(tool_), at);
    QVector<Mark> marks = document_->marks();
    marks.append(m);
    // A new mark is not left selected, so the style chosen next applies to the next mark only.
    select(0);
    // A step marker is placed by the click alone: one change makes one undo entry and no drag
    // follows.
    if (tool_ == Tool::Step) {
        document_->change(std::move(marks));
        return;
    }
    document_->beginStep();
    // setMarks within the open step, so later moves and the release all belong to one undo entry.
    document_->setMarks(std::move(marks));
    drag_ = m.isBox() ? Drag::Box : Drag::Stroke;
    dragIndex_ = int(document_->marks().size()) - 1;
}

void MarkCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toPicture(event->position());
    // Reported on every move, with or without a drag, as the floored picture pixel.
    emit pointerMoved(QPoint(qFloor(at.x()), qFloor(at.y())));
    if (drag_ == Drag::Crop) {
        const QRect before = cropFrame();
        cropEnd_ = at;
        // Repaints the union of the old and new crop frames so the old outline is erased.
        update(before | cropFrame());
        return;
    }
    // The index is checked because the document's list can shrink under a drag, for example
    // through undo.
    if (!document_ || drag_ == Drag::None || dragIndex_ >= document_->marks().size()) return;
    const QRect before = selectionFrame();
    if (drag_ == Drag::Stroke) {
        const QPointF last = document_->marks()[dragIndex_].points.last();
        // Points closer than half a picture pixel are dropped; extendStroke appends the point and
        // redraws only the new segment instead of the whole list.
        if (QLineF(last, at).length() >= 0.5) document_->extendStroke(dragIndex_, at);
        repaintSelection(before);
        return;
    }
    QVector<Mark> marks = document_->marks();
    Mark& m = marks[dragIndex_];
    if (drag_ == Drag::Box) {
        m.points[1] = at;
    } else if (drag_ == Drag::Resize) {
        // Only the grabbed corner follows the pointer, offset from where it was at the press.
        m.points[dragHandle_] = dragOriginal_.points[dragHandle_] + (at - dragStart_);
    } else {
        const QPointF delta = at - dragStart_;
        for (int k = 0; k < m.points.size(); ++k)
            m.points[k] = dragOriginal_.points[k] + delta;
    }
    ++m.revision;
    document_->setMarks(std::move(marks));
    repaintSelection(before);
}

void MarkCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!document_ || drag_ == Drag::None || event->button() != Qt::LeftButton) return;
    const Drag drag = drag_;
    drag_ = Drag::None;
    if (drag == Drag::Crop) {
        update(cropFrame());
        // Rectangles under 2 picture pixels in either direction are treated as a click and ask for
        // no crop.
        const QRect area = QRectF(dragStart_, toPicture(event->position())).normalized().toRect();
        if (area.width() >= 2 && area.height() >= 2) emit cropWanted(area);
        return;
    }
    if (drag == Drag::Box && dragIndex_ < document_->marks().size()) {
        // A click without a drag makes no shape.
        const Mark& m = document_->marks()[dragIndex_];
        // Measured in control pixels so the threshold is the same at any zoom: at 4x zoom a
        // 0.3-picture-pixel drag is 1.2 control pixels and is removed.
        const QPointF size = toControl(m.points[1]) - toControl(m.points[0]);
        if (qAbs(size.x()) < 2 && qAbs(size.y()) < 2) {
            QVector<Mark> marks = document_->marks();
            marks.removeAt(dragIndex_);
            const QRect before = selectionFrame();
            selected_ = 0;
            document_->setMarks(std::move(marks));
            repaintSelection(before);
            emit selectionChanged();
        }
    }
    dragIndex_ = -1;
    // When the click's mark was removed the list equals the step's start, so endStep records no
    // undo entry.
    document_->endStep();
}

void MarkCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click's first press already began a Move step in mousePressEvent; it is closed
    // here before the text editor opens a step of its own.
    if (!document_ || event->button() != Qt::LeftButton || tool_ != Tool::Select) return;
    const int hit = hitTest(toPicture(event->position()));
    if (hit >= 0 && document_->marks()[hit].kind == MarkKind::Text) {
        drag_ = Drag::None;
        document_->endStep();
        startText(document_->marks()[hit].points[0], document_->marks()[hit].id);
    }
}

void MarkCanvas::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuWanted(event->globalPos());
}

// Editing a mark keeps it in the list with its id but empties it, so it draws nothing and
// finishText can write the text back at the same place in the drawing order.
void MarkCanvas::startText(QPointF at, int editedId) {
    document_->beginStep();
    // Text being typed is already a change: closing the page now asks before it goes.
    if (view_) view_->AskToSave = 1;
    textAt_ = at;
    textEditedId_ = editedId;
    // Also gives a new text mark its id and the current style; replaced below when an existing
    // mark is edited.
    textEditedMark_ = newMark(MarkKind::Text, at);
    QString text;
    if (const int index = indexOf(editedId); index >= 0) {
        // The mark being edited leaves the picture while its editor shows it.
        textEditedMark_ = document_->marks()[index];
        text = textEditedMark_.text;
        QVector<Mark> marks = document_->marks();
        marks[index].text.clear();
        marks[index].kind = MarkKind::Pen;
        marks[index].points.clear();
        ++marks[index].revision;
        document_->setMarks(std::move(marks));
    }
    select(0);
    textEdit_ = new QPlainTextEdit(this);
    textEdit_->setObjectName(QStringLiteral("MarkTextEdit"));
    textEdit_->setFrameShape(QFrame::NoFrame);
    textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit_->document()->setDocumentMargin(0);
    textEdit_->viewport()->setAutoFillBackground(false);
    textEdit_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; border: 1px dashed gray; }"));
    textEdit_->setFont(editorFont(textEditedMark_));
    QPalette pal = textEdit_->palette();
    pal.setColor(QPalette::Text, textEditedMark_.colour);
    textEdit_->setPalette(pal);
    textEdit_->setPlainText(text);
    // Sizes the editor to the text plus two spaces of room for the cursor, at least eight average
    // characters wide and one line high, with a few pixels of padding; rerun on every edit.
    auto fit = [this] {
        if (!textEdit_) return;
        const QFontMetrics metrics(textEdit_->font());
        const QSize need = metrics.size(0, textEdit_->toPlainText() + QStringLiteral("  "));
        textEdit_->resize(qMax(need.width(), metrics.averageCharWidth() * 8) + 8,
                          qMax(need.height(), metrics.height()) + 6);
    };
    connect(textEdit_, &QPlainTextEdit::textChanged, this, fit);
    fit();
    textEdit_->move(toControl(at).toPoint());
    // Lets eventFilter end typing on focus loss, Escape or a command shortcut.
    textEdit_->installEventFilter(this);
    textEdit_->show();
    textEdit_->setFocus(Qt::OtherFocusReason);
    textEdit_->moveCursor(QTextCursor::End);
}

// textEdit_ is cleared first so a second call, such as the queued one from a focus loss, returns
// at once. The editor is deleted later because this can run inside the editor's own event
// handling.
void MarkCanvas::finishText() {
    if (!textEdit_ || !document_) return;
    QPlainTextEdit* edit = textEdit_;
    textEdit_ = nullptr;
    const QString text = edit->toPlainText();
    edit->removeEventFilter(this);
    edit->hide();
    edit->deleteLater();
    setFocus(Qt::OtherFocusReason);

    QVector<Mark> marks = document_->marks();
    const int index = indexOf(textEditedId_);
    Mark m = textEditedMark_;
    m.text = text;
    ++m.revision;
    // Text of only whitespace removes an edited mark and adds no new one.
    const bool keep = !text.trimmed().isEmpty();
    if (index >= 0) {
        if (keep)
            marks[index] = m;
        else
            marks.removeAt(index);
    } else if (keep) {
        marks.append(m);
    }
    document_->setMarks(std::move(marks));
    // Closes the step opened by startText, so typing and its result make one undo entry.
    document_->endStep();
}

bool MarkCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Resize) {
        // Zoom changed: follow the control; text being typed is finished at its picture position.
        finishText();
        setGeometry(view_->rect());
    } else if (watched == textEdit_) {
        if (event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            // An input method's candidate list or a menu over the text does not end it; anything else
            // does (so a command started from the window finds the text in the picture).
            if (focus->reason() != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(this, &MarkCanvas::finishText, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finishText();
            // The event is consumed; Escape still keeps what was typed, as finishText does.
            return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Alt and function keys run the window's commands (save, copy, capture): what was typed
            // goes into the picture first, so the command finds it there.
            const auto* key = static_cast<QKeyEvent*>(event);
            // The event is not consumed, so the shortcut still runs after the text is in the
            // picture.
            if (key->modifiers().testFlag(Qt::AltModifier) ||
                (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35))
                finishText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Padded by 2 so updates cover the frame's outline; paintEvent takes the padding off again.
QRect MarkCanvas::cropFrame() const {
    return QRectF(toControl(dragStart_), toControl(cropEnd_))
        .normalized()
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void MarkCanvas::paintEvent(QPaintEvent*) {
    // During a crop only its frame is drawn: a solid white rectangle under a black dashed one, so
    // it shows on light and dark pictures.
    if (drag_ == Drag::Crop) {
        QPainter p(this);
        const QRect frame = cropFrame().adjusted(2, 2, -2, -2);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        return;
    }
    const Mark* m = selectedMark();
    // No selection frame while a stroke is drawn, since its bounds change with every point.
    if (!m || drag_ == Drag::Stroke) return;
    QPainter p(this);
    const QRect frame = selectionFrame().adjusted(kHandle, kHandle, -kHandle, -kHandle);
    p.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    // Only box marks have handles, one small square centred on each corner.
    if (!m->isBox() || m->points.size() < 2) return;
    p.setPen(QPen(QColor(0, 120, 215), 1));
    p.setBrush(Qt::white);
    for (int k = 0; k < 2; ++k) {
        const QPointF c = toControl(m->points[k]);
        p.drawRect(QRectF(c.x() - kHandle / 2.0, c.y() - kHandle / 2.0, kHandle, kHandle));
    }
}

} // namespace workspace::annotate
