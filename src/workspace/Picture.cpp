#include "workspace/Picture.h"

#include <QPainter>

namespace workspace {

Picture Picture::fromBitmap(const QImage& image) {
    Picture p;
    if (image.isNull() || image.width() == 0 || image.height() == 0) return p;
    // Pages hold opaque pixels in the display's native 32-bit format, so painting never converts and
    // never blends. Pictures with transparency (pasted from other programs, 32-bit bitmap files) are
    // laid on white, the way they show on paper.
    if (image.format() == QImage::Format_RGB32) {
        p.image_ = image;
    } else if (!image.hasAlphaChannel()) {
        p.image_ = image.convertToFormat(QImage::Format_RGB32);
    } else {
        QImage opaque(image.size(), QImage::Format_RGB32);
        if (!opaque.isNull()) {
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, image);
        }
        p.image_ = opaque;
    }
    return p;
}

Picture Picture::fromJpeg(QByteArray jpegData, QImage decoded) {
    Picture p = fromBitmap(decoded);
    if (!p.isEmpty()) p.jpeg_ = std::move(jpegData);
    return p;
}

} // namespace workspace
