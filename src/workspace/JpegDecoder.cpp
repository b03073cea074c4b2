#include "workspace/JpegDecoder.h"

#include "workspace/PictureMemory.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include <jpeglib.h>

#include <jerror.h>

namespace workspace {

namespace {

// A file with more scans than this is hostile: every scan rereads the whole coefficient buffer.
constexpr int kMaxScans = 1000;

// Everything libjpeg's callbacks need. It outlives every jump into `jump`; no object with a destructor
// lives in the frames that a jump skips.
struct Decoder {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr monitor;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    const LoadProgress* progress = nullptr;
    int lastPercent = -1;
};

Decoder& decoderOf(j_common_ptr cinfo) {
    return *static_cast<Decoder*>(cinfo->client_data);
}

[[noreturn]] void fail(Decoder& d, const char* reason) {
    std::snprintf(d.message, sizeof d.message, "%s", reason);
    std::longjmp(d.jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    Decoder& d = decoderOf(cinfo);
    (*cinfo->err->format_message)(cinfo, d.message);
    std::longjmp(d.jump, 1);
}

// Warnings about broken entropy data or a file that ends early mean a damaged picture; the others
// (unknown JFIF revisions, stray bytes between markers) leave the picture whole.
bool damagedDataWarning(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && damagedDataWarning(cinfo->err->msg_code)) onError(cinfo);
}

void silentOutput(j_common_ptr) {}

void report(Decoder& d, int percent) {
    percent = qBound(0, percent, 100);
    if (percent <= d.lastPercent) return;
    d.lastPercent = percent;
    if (*d.progress) (*d.progress)(ProgressStage::Running, percent);
}

void onProgress(j_common_ptr cinfo) {
    Decoder& d = decoderOf(cinfo);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) fail(d, "too many scans");
    const jpeg_progress_mgr* m = cinfo->progress;
    if (m->total_passes <= 0 || m->pass_limit <= 0) return;
    const double done =
        (m->completed_passes + double(m->pass_counter) / double(m->pass_limit)) / double(m->total_passes);
    // 100 is kept for the moment the last row is in.
    report(d, qMin(99, int(done * 100.0)));
}

inline quint32 cmykToRgb(const JSAMPLE* p, bool inverted) {
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return 0xff000000u | quint32(c * k / 255) << 16 | quint32(m * k / 255) << 8 | quint32(y * k / 255);
}

// Runs libjpeg on `data` into `out`. Returns false (after a jump from libjpeg) on any failure.
// Only plain data lives in this frame across the libjpeg calls.
bool decodeInto(Decoder& d, const QByteArray& data, QImage& out) {
    j_decompress_ptr cinfo = &d.cinfo;
    if (setjmp(d.jump)) return false;

    jpeg_create_decompress(cinfo); // keeps err and client_data
    cinfo->progress = &d.monitor;
    cinfo->mem->max_memory_to_use = long(qMin<qint64>(pictureByteBudget(), std::numeric_limits<long>::max()));
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(cinfo, TRUE);

    if (cinfo->image_width == 0 || cinfo->image_height == 0) fail(d, "empty picture");
    if (cinfo->image_width > unsigned(kJpegMaxSide) || cinfo->image_height > unsigned(kJpegMaxSide))
        fail(d, "picture too large");
    const QSize size(int(cinfo->image_width), int(cinfo->image_height));
    if (!pictureFits(size)) fail(d, "picture exceeds the memory budget");
    // Progressive files keep every coefficient until the last scan; with the pixels they must share
    // the budget, and libjpeg refuses (rather than swapping) what goes beyond.
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    cinfo->mem->max_memory_to_use =
        long(qMin<qint64>(pictureByteBudget() - pixelBytes, std::numeric_limits<long>::max()));

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo->out_color_space = JCS_CMYK;
    else
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        cinfo->out_color_space = JCS_EXT_BGRX;
#else
        cinfo->out_color_space = JCS_EXT_XRGB;
#endif

    jpeg_start_decompress(cinfo);
    if (int(cinfo->output_width) != size.width() || int(cinfo->output_height) != size.height())
        fail(d, "unexpected output size");

    out = allocatePicture(size);
    if (out.isNull()) fail(d, "picture cannot be allocated");
    uchar* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const bool inverted = cinfo->saw_Adobe_marker;
    JSAMPARRAY cmykRows = nullptr;
    if (cmyk)
        cmykRows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               cinfo->output_width * 4, 1);

    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        if (cmyk) {
            if (jpeg_read_scanlines(cinfo, cmykRows, 1) != 1) fail(d, "no rows decoded");
            auto* line = reinterpret_cast<quint32*>(bits + qsizetype(y) * stride);
            const JSAMPLE* src = cmykRows[0];
            for (JDIMENSION x = 0; x < cinfo->output_width; ++x, src += 4)
                line[x] = cmykToRgb(src, inverted);
        } else {
            JSAMPROW rows[16];
            const JDIMENSION chunk = qMin<JDIMENSION>(16, cinfo->output_height - y);
            for (JDIMENSION i = 0; i < chunk; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(bits + qsizetype(y + i) * stride);
            if (jpeg_read_scanlines(cinfo, rows, chunk) == 0) fail(d, "no rows decoded");
        }
    }
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data, const LoadProgress& progress, QString* error) {
    Decoder d;
    std::memset(&d.cinfo, 0, sizeof d.cinfo);
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.cinfo.client_data = &d;
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.errors.output_message = silentOutput;
    d.monitor.progress_monitor = onProgress;
    d.progress = &progress;

    if (progress) progress(ProgressStage::Starting, 0);
    QImage out;
    const bool ok = !data.isEmpty() && decodeInto(d, data, out);
    jpeg_destroy_decompress(&d.cinfo);
    if (ok) report(d, 100);
    if (progress) progress(ProgressStage::Ending, ok ? 100 : qMax(0, d.lastPercent));
    if (!ok) {
        if (error) *error = data.isEmpty() ? QStringLiteral("empty file") : QString::fromLocal8Bit(d.message);
        return {};
    }
    return out;
}

} // namespace workspace
