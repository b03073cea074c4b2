#include "output/plain/JpegRows.h"

#include "output/plain/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace output {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kChunk = 256 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void silentMessage(j_common_ptr) {}

// Compressed bytes go straight into a vector that grows in chunks; its final size is trimmed once
// compression ends.
struct VectorDestination {
    jpeg_destination_mgr pub;
    Bytes* out;
};

void initDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    dest->out->resize(kChunk);
    dest->pub.next_output_byte = dest->out->data();
    dest->pub.free_in_buffer = dest->out->size();
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // libjpeg asks for a new buffer only when the whole current one is full.
    const size_t used = dest->out->size();
    dest->out->resize(used + std::max(kChunk, used / 2));
    dest->pub.next_output_byte = dest->out->data() + used;
    dest->pub.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

// Holds only plain C data, so leaving it through longjmp skips no destructor.
bool compress(const PixelRows& rows, int quality, unsigned restartInterval, Bytes* out) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    VectorDestination dest;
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

    cinfo.image_width = JDIMENSION(rows.width);
    cinfo.image_height = JDIMENSION(rows.height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo); // YCbCr, 4:2:0, Huffman tables of the standard, not progressive
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.restart_interval = restartInterval;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.row(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

unsigned big16(const unsigned char* at) {
    return unsigned(at[0]) << 8 | at[1];
}

// Offsets in a JPEG file made by compress(): where its SOF0 segment starts and where the entropy-coded
// data after the SOS segment starts. False when the layout is not the expected one.
bool findSegments(const Bytes& jpeg, size_t* sof, size_t* data) {
    size_t at = 2; // after SOI
    bool haveSof = false;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xff) {
        const unsigned char marker = jpeg[at + 1];
        const size_t length = big16(jpeg.data() + at + 2);
        if (marker == 0xc0) {
            *sof = at;
            haveSof = true;
        }
        if (marker == 0xda) {
            *data = at + 2 + length;
            return haveSof && *data + 2 <= jpeg.size();
        }
        at += 2 + length;
    }
    return false;
}

bool encodable(const PixelRows& rows) {
    return !rows.empty() && rows.width <= kJpegMaxSide && rows.height <= kJpegMaxSide;
}

} // namespace

bool encodeJpegRows(const PixelRows& rows, int quality, int threads, Bytes* out) {
    out->clear();
    if (!encodable(rows)) return false;
    // 4:2:0 sampling: one MCU covers 16 x 16 pixels. Bands are whole MCU rows, and each band is one
    // restart interval: the decoder resets its predictors there exactly as at the start of a band
    // encoded on its own, so the bands' entropy-coded data can simply be joined with RST markers.
    constexpr int kMcu = 16;
    const int mcusPerRow = (rows.width + kMcu - 1) / kMcu;
    const int mcuRows = (rows.height + kMcu - 1) / kMcu;
    const int workers = workerCount(mcuRows, threads);
    // A few bands per thread even out bands that compress at different speeds.
    int bandMcuRows = std::max(1, (mcuRows + workers * 4 - 1) / (workers * 4));
    bandMcuRows = std::min(bandMcuRows, 65535 / mcusPerRow); // the interval is a 16-bit count
    const int bands = bandMcuRows < 1 ? 0 : (mcuRows + bandMcuRows - 1) / bandMcuRows;
    if (workers < 2 || bands < 2) {
        if (rows.waitFor(rows.height) && compress(rows, quality, 0, out)) return true;
        out->clear();
        return false;
    }

    const unsigned interval = unsigned(mcusPerRow * bandMcuRows);
    std::vector<Bytes> parts(static_cast<size_t>(bands));
    std::atomic<bool> failed{false};
    forEachIndex(bands, workers, [&](int band, int) {
        const int top = band * bandMcuRows * kMcu;
        const PixelRows part{rows.row(top), rows.bytesPerLine, rows.width,
                             std::min(bandMcuRows * kMcu, rows.height - top)};
        if (failed || !rows.waitFor(top + part.height) ||
            !compress(part, quality, interval, &parts[size_t(band)]))
            failed = true;
    });
    if (failed) return false;

    size_t sof = 0, data = 0;
    if (!findSegments(parts[0], &sof, &data)) return false;
    size_t total = data + 2;
    std::vector<std::pair<size_t, size_t>> spans(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        size_t bandSof = 0, bandData = 0;
        if (!findSegments(parts[size_t(b)], &bandSof, &bandData)) return false;
        spans[size_t(b)] = {bandData, parts[size_t(b)].size() - 2 - bandData}; // up to the EOI marker
        total += spans[size_t(b)].second + 2;
    }
    out->reserve(total);
    out->insert(out->end(), parts[0].begin(), parts[0].begin() + long(data)); // the first band's headers
    (*out)[sof + 5] = static_cast<unsigned char>(rows.height >> 8);           // with the whole height
    (*out)[sof + 6] = static_cast<unsigned char>(rows.height & 0xff);
    for (int b = 0; b < bands; ++b) {
        if (b > 0) {
            out->push_back(0xff);
            out->push_back(static_cast<unsigned char>(0xd0 + (b - 1) % 8));
        }
        const auto& part = parts[size_t(b)];
        const auto from = part.begin() + long(spans[size_t(b)].first);
        out->insert(out->end(), from, from + long(spans[size_t(b)].second));
    }
    out->push_back(0xff);
    out->push_back(0xd9);
    return true;
}

} // namespace output
