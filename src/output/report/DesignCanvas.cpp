/*
 * An editing surface for one page of a ReportTemplate. Objects live in millimetres and are painted
 * with the sample data at perMm_ pixels per millimetre, while the selection frame and handles are
 * drawn in pixels. A left press picks the gesture (placing a pending insert_, resizing by a
 * handle, or moving). Each move rebuilds the rectangle from startRect_ and the distance from the
 * press point, snapped to 0.5 mm. aboutToChange is emitted once before a gesture's first edit, and
 * changed after each edit.
 */
#include "output/report/DesignCanvas.h"

#include "output/report/ReportRenderer.h"

#include <QMouseEvent>
#include <QPainter>

namespace output::report {

namespace {

constexpr double HandleSize = 6; // pixels
constexpr double Snap = 0.5;     // millimetres

// Rounds to the nearest half millimetre: 3.26 becomes round(6.52) × 0.5 = 3.5.
double snapped(double mm) {
    return std::round(mm / Snap) * Snap;
}

// Numbered clockwise from the top-left corner, so even indices are corners and odd ones edge
// midpoints; mouseMoveEvent depends on this order.
QList<QPointF> handlePoints(const QRectF& r) {
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),
            r.topRight(),    QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()),
            r.bottomLeft(),  QPointF(r.left(), r.center().y())};
}

} // namespace

DesignCanvas::DesignCanvas(ReportTemplate& report, const ReportData& sample, QWidget* parent)
    : QWidget(parent)
    , report_(report)
    , sample_(sample) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    updateSize();
}

// Adds an empty page when there is none and clamps page_, so every caller gets a valid list; the
// const hit tests index pages with page_ directly and rely on this clamping having run.
QList<ReportObject>& DesignCanvas::objects() {
    if (report_.pages.isEmpty()) report_.pages.append(ReportPage{});
    page_ = std::clamp(page_, 0, int(report_.pages.size()) - 1);
    return report_.pages[page_].objects;
}

void DesignCanvas::setPixelsPerMm(double perMm) {
    perMm_ = std::clamp(perMm, 0.5, 40.0);
    updateSize();
    update();
}

void DesignCanvas::setPageIndex(int index) {
    page_ = index;
    objects();
    select(-1);
    update();
}

void DesignCanvas::select(int index) {
    // Any index out of range, -1 included, clears the selection; the signal is emitted even when
    // nothing changed.
    selected_ = index >= 0 && index < objects().size() ? index : -1;
    update();
    emit selectionChanged(selected_);
}

void DesignCanvas::templateChanged() {
    if (selected_ >= objects().size()) selected_ = -1;
    updateSize();
    update();
    emit selectionChanged(selected_);
}

void DesignCanvas::updateSize() {
    const QSizeF page = report_.page.pageSize() * perMm_;
    // Example: a 210 mm page at 4 px/mm gives 840 pixels, so the widget is 841 wide.
    setFixedSize(int(std::ceil(page.width())) + 1, int(std::ceil(page.height())) + 1);
}

int DesignCanvas::handleAt(QPointF pixel) const {
    if (selected_ < 0) return -1;
    const QRectF r = report_.pages.at(page_).objects.at(selected_).rect;
    const QList<QPointF> points = handlePoints(QRectF(toPixel(r.topLeft()), toPixel(r.bottomRight())));
    // A hit within HandleSize pixels on either side counts: a 13-pixel square around each 6-pixel
    // handle.
    for (int i = 0; i < points.size(); ++i)
        if (std::abs(points[i].x() - pixel.x()) <= HandleSize &&
            std::abs(points[i].y() - pixel.y()) <= HandleSize)
            return i;
    return -1;
}

int DesignCanvas::objectAt(QPointF pixel) const {
    const QPointF mm = toMm(pixel);
    const auto& list = report_.pages.at(page_).objects;
    for (int i = int(list.size()) - 1; i >= 0; --i) // topmost first
        if (list[i].rect.normalized().adjusted(-1, -1, 1, 1).contains(mm)) return i;
    return -1;
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.save();
    painter.scale(perMm_, perMm_);
    const PageContext context{page_ + 1, int(report_.pages.size()), 0};
    const PageSetup& p = report_.page;
    painter.setPen(QPen(QColor(160, 190, 230), 0, Qt::DashLine));
    painter.drawRect(QRectF(p.marginLeft, p.marginTop, p.pageSize().width() - p.marginLeft - p.marginRight,
                            p.pageSize().height() - p.marginTop - p.marginBottom));
    const auto& list = report_.pages.at(std::clamp(page_, 0, int(report_.pages.size()) - 1)).objects;
    for (const ReportObject& object : list) {
        paintObject(painter, object, sample_, context);
        painter.setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(object.rect);
    }
    painter.restore();
    // Drawn after the millimetre scale is undone, so the frame and handles keep their pixel size
    // at any zoom.
    if (selected_ >= 0 && selected_ < list.size()) {
        const QRectF r = list[selected_].rect;
        const QRectF px(toPixel(r.topLeft()), toPixel(r.bottomRight()));
        painter.setPen(QPen(QColor(0, 90, 200), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(px);
        painter.setBrush(QColor(0, 90, 200));
        for (const QPointF& h : handlePoints(px))
            painter.drawRect(
                QRectF(h - QPointF(HandleSize / 2, HandleSize / 2), QSizeF(HandleSize, HandleSize)));
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF pos = event->position();
    pressMm_ = toMm(pos);
    dragChanged_ = false;
    if (insert_) {
        // The pending object is used once. aboutToChange comes before the append, and starting on
        // bottom-right handle 4 of a zero-size rectangle lets the drag pull it open.
        drag_ = Drag::Create;
        emit aboutToChange();
        ReportObject object = *insert_;
        insert_.reset();
        object.rect = QRectF(snapped(pressMm_.x()), snapped(pressMm_.y()), 0, 0);
        objects().append(object);
        select(int(objects().size()) - 1);
        startRect_ = object.rect;
        handle_ = 4;
        return;
    }
    if ((handle_ = handleAt(pos)) >= 0) {
        drag_ = Drag::Resize;
    } else {
        select(objectAt(pos));
        drag_ = selected_ >= 0 ? Drag::Move : Drag::None;
    }
    if (selected_ >= 0) startRect_ = objects()[selected_].rect;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (drag_ == Drag::None) {
        const int h = handleAt(pos);
        // Handles 0 and 4 get the falling diagonal, 2 and 6 the rising one, 1 and 5 vertical, 3
        // and 7 horizontal.
        setCursor(h < 0 ? (objectAt(pos) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor)
                        : (h % 4 == 0   ? Qt::SizeFDiagCursor
                           : h % 4 == 2 ? Qt::SizeBDiagCursor
                           : h % 4 == 1 ? Qt::SizeVerCursor
                                        : Qt::SizeHorCursor));
        return;
    }
    if (selected_ < 0) return;
    // The delta is always applied to startRect_, so snapping never accumulates over many moves.
    const QPointF delta = toMm(pos) - pressMm_;
    QRectF r = startRect_;
    if (drag_ == Drag::Move) {
        r.moveTopLeft(QPointF(snapped(r.left() + delta.x()), snapped(r.top() + delta.y())));
    } else {
        const int h = handle_;
        if (h == 0 || h == 6 || h == 7) r.setLeft(snapped(r.left() + delta.x()));
        if (h == 2 || h == 3 || h == 4) r.setRight(snapped(r.right() + delta.x()));
        if (h == 0 || h == 1 || h == 2) r.setTop(snapped(r.top() + delta.y()));
        if (h == 4 || h == 5 || h == 6) r.setBottom(snapped(r.bottom() + delta.y()));
        const bool line =
            objects()[selected_].kind == ObjectKind::Shape && objects()[selected_].shape == ShapeKind::Line;
        // Other objects are normalized, so dragging an edge past the opposite one flips the
        // rectangle; a line is not, and a negative width or height becomes zero.
        if (!line)
            r = r.normalized();
        else
            r = QRectF(r.topLeft(), QSizeF(std::max(0.0, r.width()), std::max(0.0, r.height())));
    }
    // An unchanged rectangle, as after a press without motion, emits nothing; a create gesture
    // already sent aboutToChange on press.
    if (r == objects()[selected_].rect) return;
    if (!dragChanged_ && drag_ != Drag::Create) emit aboutToChange();
    dragChanged_ = true;
    objects()[selected_].rect = r;
    update();
    emit changed();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (drag_ == Drag::Create && selected_ >= 0) {
        QRectF& r = objects()[selected_].rect;
        // A click without a drag still gives an object one can see and grab.
        if (r.width() < 2 && r.height() < 2) r.setSize(QSizeF(40, 15));
        emit changed();
    }
    drag_ = Drag::None;
    update();
}

} // namespace output::report
