#include "workspace/Picture.h"

namespace workspace {

Picture Picture::fromBitmap(const QImage& image) {
    Picture p;
    // Pages hold their pixels in the display's native 32-bit format, so painting never converts.
    if (!image.isNull())
        p.image_ =
            image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                ? image
                : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    return p;
}

Picture Picture::fromJpeg(QByteArray jpegData, QImage decoded) {
    Picture p = fromBitmap(decoded);
    if (!p.isEmpty()) p.jpeg_ = std::move(jpegData);
    return p;
}

} // namespace workspace
