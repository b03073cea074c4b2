#include "output/JpegEncoder.h"

#include "output/plain/JpegRows.h"

namespace output {

namespace {

// The picture's pixels as B, G, R, X rows; null when it cannot be encoded.
QImage encodablePixels(const QImage& image) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixel layout below assumes a little-endian machine");
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    if (image.width() > kJpegMaxSide || image.height() > kJpegMaxSide) return {};
    // The 32-bit formats share the B, G, R, X byte order; the alpha byte is ignored like a pad byte.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    return direct ? image : image.convertToFormat(QImage::Format_RGB32);
}

QByteArray encoded(const QImage& image, int quality, int threads) {
    const QImage pixels = encodablePixels(image);
    if (pixels.isNull()) return {};
    std::vector<unsigned char> bytes;
    if (!encodeJpegRows({pixels.constBits(), pixels.bytesPerLine(), pixels.width(), pixels.height()}, quality,
                        threads, &bytes))
        return {};
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    return encoded(image, quality, 1);
}

QByteArray encodeJpegParallel(const QImage& image, int quality, int threads) {
    return encoded(image, quality, threads);
}

} // namespace output
