#include "output/JpegEncoder.h"

#include "output/ParallelWork.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace output {

namespace {

constexpr int kChunk = 256 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void silentMessage(j_common_ptr) {}

// Compressed bytes go straight into a QByteArray that grows in chunks; its final size is trimmed
// once compression ends.
struct ByteArrayDestination {
    jpeg_destination_mgr pub;
    QByteArray* out;
};

void initDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<ByteArrayDestination*>(cinfo->dest);
    dest->out->resize(kChunk);
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data());
    dest->pub.free_in_buffer = size_t(dest->out->size());
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<ByteArrayDestination*>(cinfo->dest);
    // libjpeg asks for a new buffer only when the whole current one is full.
    const qsizetype used = dest->out->size();
    dest->out->resize(used + std::max<qsizetype>(kChunk, used / 2));
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data() + used);
    dest->pub.free_in_buffer = size_t(dest->out->size() - used);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<ByteArrayDestination*>(cinfo->dest);
    dest->out->resize(dest->out->size() - qsizetype(dest->pub.free_in_buffer));
}

// Holds only plain C data, so leaving it through longjmp skips no destructor.
bool compress(const uchar* bits, qsizetype stride, int width, int height, int quality,
              unsigned restartInterval, QByteArray* out) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    ByteArrayDestination dest;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = emptyOutputBuffer;
    dest.pub.term_destination = termDestination;
    dest.out = out;
    cinfo.dest = &dest.pub;

    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    // Format_RGB32 is B, G, R, pad in memory on the little-endian machines this runs on.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo); // YCbCr, 4:2:0, Huffman tables of the standard, not progressive
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.restart_interval = restartInterval;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bits + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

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

quint16 big16(const char* at) {
    return quint16(uchar(at[0]) << 8 | uchar(at[1]));
}

// Offsets in a JPEG file made by compress(): where its SOF0 segment starts and where the entropy-coded
// data after the SOS segment starts. False when the layout is not the expected one.
bool findSegments(const QByteArray& jpeg, qsizetype* sof, qsizetype* data) {
    qsizetype at = 2; // after SOI
    *sof = -1;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const uchar marker = uchar(jpeg[at + 1]);
        const qsizetype length = big16(jpeg.constData() + at + 2);
        if (marker == 0xc0) *sof = at;
        if (marker == 0xda) {
            *data = at + 2 + length;
            return *sof >= 0 && *data <= jpeg.size() - 2;
        }
        at += 2 + length;
    }
    return false;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    const QImage pixels = encodablePixels(image);
    if (pixels.isNull()) return {};
    QByteArray out;
    if (!compress(pixels.constBits(), pixels.bytesPerLine(), pixels.width(), pixels.height(), quality, 0,
                  &out))
        return {};
    return out;
}

QByteArray encodeJpegParallel(const QImage& image, int quality, int threads) {
    const QImage pixels = encodablePixels(image);
    if (pixels.isNull()) return {};
    // 4:2:0 sampling: one MCU covers 16 x 16 pixels. Bands are whole MCU rows, and each band is one
    // restart interval: the decoder resets its predictors there exactly as at the start of a band
    // encoded on its own, so the bands' entropy-coded data can simply be joined with RST markers.
    constexpr int kMcu = 16;
    const int mcusPerRow = (pixels.width() + kMcu - 1) / kMcu;
    const int mcuRows = (pixels.height() + kMcu - 1) / kMcu;
    const int workers = workerCount(mcuRows, threads);
    // A few bands per thread even out bands that compress at different speeds.
    int bandMcuRows = std::max(1, (mcuRows + workers * 4 - 1) / (workers * 4));
    bandMcuRows = std::min(bandMcuRows, 65535 / mcusPerRow); // the interval is a 16-bit count
    const int bands = (mcuRows + bandMcuRows - 1) / bandMcuRows;
    if (workers < 2 || bands < 2 || bandMcuRows < 1) return encodeJpeg(pixels, quality);

    const unsigned interval = unsigned(mcusPerRow * bandMcuRows);
    std::vector<QByteArray> parts(static_cast<size_t>(bands));
    std::atomic<bool> failed{false};
    forEachIndex(bands, workers, [&](int band, int) {
        const int top = band * bandMcuRows * kMcu;
        const int rows = std::min(bandMcuRows * kMcu, pixels.height() - top);
        if (!compress(pixels.constScanLine(top), pixels.bytesPerLine(), pixels.width(), rows, quality,
                      interval, &parts[size_t(band)]))
            failed = true;
    });
    if (failed) return {};

    qsizetype sof = 0, data = 0;
    if (!findSegments(parts[0], &sof, &data)) return {};
    qsizetype total = data + 2;
    std::vector<std::pair<qsizetype, qsizetype>> spans(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        qsizetype bandSof = 0, bandData = 0;
        if (!findSegments(parts[size_t(b)], &bandSof, &bandData)) return {};
        spans[size_t(b)] = {bandData, parts[size_t(b)].size() - 2 - bandData}; // up to the EOI marker
        total += spans[size_t(b)].second + 2;
    }
    QByteArray out;
    out.reserve(total);
    out.append(parts[0].constData(), data); // headers of the first band, with its own height
    out[sof + 5] = char(pixels.height() >> 8);
    out[sof + 6] = char(pixels.height() & 0xff);
    for (int b = 0; b < bands; ++b) {
        if (b > 0) {
            const char restart[2] = {char(0xff), char(0xd0 + (b - 1) % 8)};
            out.append(restart, 2);
        }
        out.append(parts[size_t(b)].constData() + spans[size_t(b)].first, spans[size_t(b)].second);
    }
    const char end[2] = {char(0xff), char(0xd9)};
    out.append(end, 2);
    return out;
}

} // namespace output
