/*
 * Implements a page's image control, which holds its picture, the zoom as a shown size in device
 * pixels, and the selection band in picture pixels. Painting switches the painter to device pixels
 * and leaves the stretched drawing of the exposed region to paintStretched. The band is mapped
 * from picture to control coordinates through the shown size and drawn by inverting the pixels
 * under it. Mouse, enter and leave events are only forwarded as signals; the workspace turns them
 * into selection changes and calls setBand or clearBand.
 */
#include "workspace/ImageView.h"

#include "core/HintText.h"
#include "workspace/DevicePixels.h"
#include "workspace/StretchPaint.h"
#include "workspace/ZoomMath.h"

#include <QPaintEvent>
#include <QPainter>

namespace workspace {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent) {
    // Qt skips erasing the background before each paint, because paintEvent covers the exposed
    // region itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive with no button held, so mouseMoved fires while the pointer only
    // hovers.
    setMouseTracking(true);
}

qreal ImageView::ratio() const {
    return devicePixelRatioF();
}

QSize ImageView::shownSize() const {
    return shownSize_.isValid() ? shownSize_ : devicepx::toDevice(rect(), ratio()).size();
}

void ImageView::setShownSize(QSize deviceSize) {
    // Stored before the resize, so the resizeEvent that the resize triggers finds a matching size
    // and keeps this value.
    shownSize_ = deviceSize;
    resize(devicepx::toLogical(deviceSize, ratio()));
    update();
}

void ImageView::resizeEvent(QResizeEvent* event) {
    // A size set from outside, not through setShownSize, is the shown size itself.
    if (shownSize_.isValid() && size() != devicepx::toLogical(shownSize_, ratio())) shownSize_ = QSize();
    QWidget::resizeEvent(event);
}

void ImageView::updateDevice(const QRegion& device) {
    update(devicepx::toLogical(device, ratio()));
}

void ImageView::setPicture(Picture picture) {
    picture_ = std::move(picture);
    update();
}

void ImageView::picturePixelsChanged(const QRect& pictureArea) {
    update(controlRect(pictureArea));
}

QRect ImageView::controlRect(const QRect& pictureArea) const {
    // With no picture or an empty area there is no scale to apply, so the area comes back
    // unchanged.
    if (picture_.isEmpty() || pictureArea.isEmpty()) return pictureArea;
    const int w = width(), h = height(), pw = picture_.width(), ph = picture_.height();
    // The right and bottom edges are mapped one past the last pixel, then stepped back by one, so
    // each picture pixel spans every control pixel up to where the next picture pixel begins.
    return QRect(
        QPoint(controlCoordinate(pictureArea.left(), w, pw), controlCoordinate(pictureArea.top(), h, ph)),
        QPoint(controlCoordinate(pictureArea.right() + 1, w, pw) - 1,
               controlCoordinate(pictureArea.bottom() + 1, h, ph) - 1));
}

void ImageView::setBand(QPoint corner1, QPoint corner2) {
    // Normalised and inclusive from any two corners: corners (5,9) and (2,3) give (2,3) to (5,9),
    // 4 columns by 7 rows.
    const QRect band(QPoint(qMin(corner1.x(), corner2.x()), qMin(corner1.y(), corner2.y())),
                     QPoint(qMax(corner1.x(), corner2.x()), qMax(corner1.y(), corner2.y())));
    // The same band already shown needs no repaint.
    if (bandShown_ && band == band_) return;
    // The old outline is taken before band_ changes, so the old and new outlines are repainted in
    // one update.
    QRegion dirty = bandShown_ ? bandRegion() : QRegion();
    band_ = band;
    bandShown_ = true;
    updateDevice(dirty + bandRegion());
}

void ImageView::clearBand() {
    if (!bandShown_) return;
    // Taken while bandShown_ is still true, since bandRegion returns an empty region once it is
    // false.
    const QRegion dirty = bandRegion();
    bandShown_ = false;
    updateDevice(dirty);
}

QPoint ImageView::pictureCoordinates(QPointF pos) const {
    const QPoint p = devicepx::toDevice(pos, ratio());
    // Without a picture there is no scale, so the device position is returned as it is.
    if (picture_.isEmpty()) return p;
    const QSize shown = shownSize();
    return {pictureCoordinate(p.x(), shown.width(), picture_.width()),
            pictureCoordinate(p.y(), shown.height(), picture_.height())};
}

QRect ImageView::bandOnControl() const {
    if (picture_.isEmpty()) return band_;
    const QSize shown = shownSize();
    const int w = shown.width(), h = shown.height(), pw = picture_.width(), ph = picture_.height();
    return QRect(QPoint(controlCoordinate(band_.left(), w, pw), controlCoordinate(band_.top(), h, ph)),
                 QPoint(controlCoordinate(band_.right(), w, pw), controlCoordinate(band_.bottom(), h, ph)));
}

QRegion ImageView::bandRegion() const {
    if (!bandShown_) return {};
    const QRect r = bandOnControl();
    // The top row is always present. The bottom row is added only from two rows up, and the sides
    // only cover the rows in between, so no pixel is listed twice. A 1x1 band is one pixel; a 3x3
    // band is 8 pixels, leaving out the centre.
    QRegion region(QRect(r.left(), r.top(), r.width(), 1));
    if (r.height() > 1) region += QRect(r.left(), r.bottom(), r.width(), 1);
    if (r.height() > 2) {
        region += QRect(r.left(), r.top() + 1, 1, r.height() - 2);
        if (r.width() > 1) region += QRect(r.right(), r.top() + 1, 1, r.height() - 2);
    }
    return region;
}

void ImageView::setHint(const QString& hint) {
    hint_ = hint;
    setToolTip(core::shortHint(hint));
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Device pixels from here on, so a picture at 100 % shows one pixel per screen pixel.
    const qreal r = ratio();
    // From here, one painter unit is one device pixel, and the exposed region is converted to
    // match.
    p.scale(1 / r, 1 / r);
    const QRegion region = devicepx::toDevice(event->region(), r);
    if (picture_.isEmpty())
        p.fillRect(region.boundingRect(), palette().window());
    else
        paintStretched(p, picture_.image(), shownSize(), region);
    if (bandShown_) {
        // Inverting what lies under the outline, so the band shows on any picture.
        p.setClipRegion(region);
        // NotDestination inverts each pixel it paints, so each pixel of the band is filled once; a
        // second fill would turn it back.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const QRect& side : bandRegion())
            p.fillRect(side, Qt::black);
    }
}

// The input handlers only forward events as signals; selection logic lives with the listeners.
void ImageView::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}
void ImageView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event);
}
void ImageView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event);
}
void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event);
}
void ImageView::enterEvent(QEnterEvent*) {
    emit entered();
}
void ImageView::leaveEvent(QEvent*) {
    emit left();
}

} // namespace workspace
