/*
 * Encodes a QImage as PNG bytes by handing its 32-bit pixel rows to encodePngRows and copying the
 * vector it fills into the returned array.
 */
#include "output/PngEncoder.h"

#include "output/plain/PngRows.h"

namespace output {

QByteArray encodePng(const QImage& image, int threads) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixel layout below assumes a little-endian machine");
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    // RGB32 and ARGB32 images are used unconverted; any other format is converted to RGB32, and a
    // failed conversion returns an empty array.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return {};
    std::vector<unsigned char> png;
    if (!encodePngRows({pixels.constBits(), pixels.bytesPerLine(), pixels.width(), pixels.height()}, threads,
                       &png))
        return {};
    return QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
}

} // namespace output
