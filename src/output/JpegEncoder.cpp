#include "output/JpegEncoder.h"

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
bool compress(const QImage& image, int quality, QByteArray* out) {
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

    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    // Format_RGB32 is B, G, R, pad in memory on the little-endian machines this runs on.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo); // YCbCr, 4:2:0, Huffman tables of the standard, not progressive
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bits + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixel layout below assumes a little-endian machine");
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    if (image.width() > kJpegMaxSide || image.height() > kJpegMaxSide) return {};
    // The 32-bit formats share the B, G, R, X byte order; the alpha byte is ignored like a pad byte.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return {};
    QByteArray out;
    if (!compress(pixels, quality, &out)) return {};
    return out;
}

} // namespace output
