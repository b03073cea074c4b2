#include "workspace/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace workspace {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ImageView::setPicture(Picture picture) {
    picture_ = std::move(picture);
    update();
}

void ImageView::setBand(const QRect& band) {
    if (band == band_) return;
    band_ = band;
    update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect exposed = event->rect();
    if (picture_.isEmpty()) {
        p.fillRect(exposed, palette().window());
        return;
    }
    // Map the exposed widget rectangle back into picture pixels and draw just that part.
    const QImage& img = picture_.image();
    const double sx = double(img.width()) / width();
    const double sy = double(img.height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    p.drawImage(QRectF(exposed), img, source);

    if (!band_.isEmpty()) {
        const QRectF b(band_.x() / sx, band_.y() / sy, band_.width() / sx, band_.height() / sy);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(b.adjusted(0, 0, -1, -1));
    }
}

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

} // namespace workspace
