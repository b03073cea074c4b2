#pragma once

#include <QImage>

namespace platform {

// True when every pixel is black: what reading the root window of a Wayland desktop's X server gives,
// which must never pass for a picture of the screen.
inline bool isAllBlack(const QImage& image) {
    if (image.isNull()) return false;
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = qsizetype(rgb.width()) * 4;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        for (qsizetype x = 0; x < rowBytes / 4; ++x)
            if (row[x] & 0xffffffu) return false;
    }
    return true;
}

} // namespace platform
