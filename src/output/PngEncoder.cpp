#include "output/PngEncoder.h"

#include "output/ParallelWork.h"

#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>

namespace output {

namespace {

// Pieces of the filtered rows that are compressed on their own. Small enough that the fastest
// compression level emits a single deflate block for one piece, so its final-block bit is the
// stream's very first bit and can be cleared to chain the pieces into one stream.
constexpr qsizetype kPieceBytes = 60 * 1024;
constexpr int kLevel = 1;
constexpr quint32 kAdlerBase = 65521;

void putBig32(uchar* at, quint32 value) {
    at[0] = uchar(value >> 24);
    at[1] = uchar(value >> 16);
    at[2] = uchar(value >> 8);
    at[3] = uchar(value);
}

// Adler-32 of two byte runs joined, from the checksums of each and the length of the second.
quint32 adlerCombine(quint32 first, quint32 second, qsizetype secondLength) {
    const quint64 rem = quint64(secondLength) % kAdlerBase;
    quint64 sum1 = first & 0xffff;
    quint64 sum2 = (rem * sum1) % kAdlerBase;
    sum1 += (second & 0xffff) + kAdlerBase - 1;
    sum2 += ((first >> 16) & 0xffff) + ((second >> 16) & 0xffff) + kAdlerBase - rem;
    if (sum1 >= kAdlerBase) sum1 -= kAdlerBase;
    if (sum1 >= kAdlerBase) sum1 -= kAdlerBase;
    if (sum2 >= quint64(kAdlerBase) << 1) sum2 -= quint64(kAdlerBase) << 1;
    if (sum2 >= kAdlerBase) sum2 -= kAdlerBase;
    return quint32(sum1 | (sum2 << 16));
}

// Each row as PNG filter type 1 (Sub) over R, G, B: cheap, and flat screen areas become zeros.
void filterRows(const QImage& image, int firstRow, int endRow, uchar* out) {
    const int width = image.width();
    for (int y = firstRow; y < endRow; ++y) {
        const uchar* in = image.constScanLine(y); // B, G, R, X on little-endian machines
        *out++ = 1;
        uchar pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < width; ++x, in += 4) {
            const uchar r = in[2], g = in[1], b = in[0];
            out[0] = uchar(r - pr);
            out[1] = uchar(g - pg);
            out[2] = uchar(b - pb);
            out += 3;
            pr = r;
            pg = g;
            pb = b;
        }
    }
}

// Appends `data` as non-final stored blocks; byte-aligned before and after.
void appendStored(const uchar* data, qsizetype size, std::vector<uchar>* out) {
    do {
        const quint16 length = quint16(std::min<qsizetype>(size, 65535));
        const uchar header[5] = {0x00, uchar(length), uchar(length >> 8), uchar(~length),
                                 uchar(~length >> 8)};
        out->insert(out->end(), header, header + 5);
        out->insert(out->end(), data, data + length);
        data += length;
        size -= length;
    } while (size > 0);
}

// One piece of the stream: a deflate block that is not final and ends on a byte boundary, so the
// next piece can follow it directly.
struct Piece {
    std::vector<uchar> bytes;
    quint32 adler = 1;
};

// Compresses one piece. libdeflate always ends its output with a final block; with a single block
// that bit is bit 0 and is cleared. The end of the block's last symbol is not reported, so the
// padding bits after it are unknown: when they hold at least three bits they already read as the
// header of an empty stored block, otherwise one more zero byte completes that header. Only one of
// the two endings decodes, and decoding the piece tells which.
void compressPiece(const uchar* data, qsizetype size, libdeflate_compressor* compressor,
                   libdeflate_decompressor* decompressor, std::vector<uchar>* scratch, Piece* piece) {
    piece->adler = libdeflate_adler32(1, data, size_t(size));
    std::vector<uchar>& out = piece->bytes;
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(size));
    out.resize(bound + 16);
    const size_t packed = libdeflate_deflate_compress(compressor, data, size_t(size), out.data(), bound);
    if (packed > 0 && (out[0] & 1) != 0) {
        out[0] &= uchar(~1u);
        static const uchar endings[2][10] = {{0x00, 0x00, 0xff, 0xff, 0x01, 0x00, 0x00, 0xff, 0xff},
                                             {0x00, 0x00, 0x00, 0xff, 0xff, 0x01, 0x00, 0x00, 0xff, 0xff}};
        static const size_t endingLength[2] = {4, 5};
        scratch->resize(size_t(size) + 1);
        for (int e = 0; e < 2; ++e) {
            // The ending plus a final empty stored block, so the piece decodes as a whole stream.
            std::memcpy(out.data() + packed, endings[e], endingLength[e] + 5);
            size_t produced = 0;
            const auto result =
                libdeflate_deflate_decompress(decompressor, out.data(), packed + endingLength[e] + 5,
                                              scratch->data(), scratch->size(), &produced);
            if (result == LIBDEFLATE_SUCCESS && produced == size_t(size) &&
                std::memcmp(scratch->data(), data, size_t(size)) == 0) {
                out.resize(packed + endingLength[e]);
                return;
            }
        }
    }
    // Several blocks, or no ending checked out: keep the piece uncompressed.
    out.clear();
    appendStored(data, size, &out);
}

void appendChunk(QByteArray* png, const char* type, const uchar* data, qsizetype size) {
    uchar head[8];
    putBig32(head, quint32(size));
    std::memcpy(head + 4, type, 4);
    png->append(reinterpret_cast<const char*>(head), 8);
    png->append(reinterpret_cast<const char*>(data), size);
    quint32 crc = libdeflate_crc32(0, head + 4, 4);
    // libdeflate answers a null buffer with the initial value, not the running one.
    if (size > 0) crc = libdeflate_crc32(crc, data, size_t(size));
    uchar tail[4];
    putBig32(tail, crc);
    png->append(reinterpret_cast<const char*>(tail), 4);
}

} // namespace

QByteArray encodePng(const QImage& image, int threads) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixel layout below assumes a little-endian machine");
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return {};
    const qsizetype rowBytes = 1 + qsizetype(pixels.width()) * 3;
    const qsizetype rawBytes = rowBytes * pixels.height();
    if (rawBytes / rowBytes != pixels.height() || rawBytes > qsizetype(1) << 40) return {};

    std::unique_ptr<uchar[]> raw(new (std::nothrow) uchar[size_t(rawBytes)]);
    if (!raw) return {};
    const int height = pixels.height();
    const int bandRows = int(std::max<qsizetype>(1, 256 * 1024 / rowBytes));
    const int bands = (height + bandRows - 1) / bandRows;
    forEachIndex(bands, threads, [&](int band, int) {
        const int first = band * bandRows;
        filterRows(pixels, first, std::min(height, first + bandRows), raw.get() + rowBytes * first);
    });

    const int pieces = int((rawBytes + kPieceBytes - 1) / kPieceBytes);
    std::vector<Piece> packed(static_cast<size_t>(pieces));
    {
        struct Tools {
            libdeflate_compressor* compressor = libdeflate_alloc_compressor(kLevel);
            libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
            std::vector<uchar> scratch;
            ~Tools() {
                libdeflate_free_compressor(compressor);
                libdeflate_free_decompressor(decompressor);
            }
        };
        const int workers = workerCount(pieces, threads);
        std::vector<std::unique_ptr<Tools>> tools;
        for (int t = 0; t < workers; ++t)
            tools.push_back(std::make_unique<Tools>());
        for (const auto& t : tools)
            if (!t->compressor || !t->decompressor) return {};
        forEachIndex(pieces, workers, [&](int i, int worker) {
            Tools* mine = tools[size_t(worker)].get();
            const qsizetype start = qsizetype(i) * kPieceBytes;
            const qsizetype size = std::min(kPieceBytes, rawBytes - start);
            compressPiece(raw.get() + start, size, mine->compressor, mine->decompressor, &mine->scratch,
                          &packed[size_t(i)]);
        });
    }

    qsizetype streamBytes = 2 + 5 + 4;
    for (const Piece& p : packed)
        streamBytes += qsizetype(p.bytes.size());
    std::vector<uchar> stream;
    stream.reserve(size_t(streamBytes));
    stream.push_back(0x78); // deflate, 32 KB window
    stream.push_back(0x01); // fastest level, no preset dictionary; (0x78 << 8 | 0x01) % 31 == 0
    quint32 adler = 1;
    qsizetype offset = 0;
    for (const Piece& p : packed) {
        stream.insert(stream.end(), p.bytes.begin(), p.bytes.end());
        const qsizetype size = std::min(kPieceBytes, rawBytes - offset);
        adler = offset == 0 ? p.adler : adlerCombine(adler, p.adler, size);
        offset += size;
    }
    static const uchar finalBlock[5] = {0x01, 0x00, 0x00, 0xff, 0xff};
    stream.insert(stream.end(), finalBlock, finalBlock + 5);
    uchar adlerBytes[4];
    putBig32(adlerBytes, adler);
    stream.insert(stream.end(), adlerBytes, adlerBytes + 4);
    raw.reset();

    QByteArray png;
    png.reserve(qsizetype(stream.size()) + 64);
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    png.append(signature, 8);
    uchar header[13];
    putBig32(header, quint32(pixels.width()));
    putBig32(header + 4, quint32(pixels.height()));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // colour type RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced
    appendChunk(&png, "IHDR", header, 13);
    // IDAT lengths are 31-bit; very large streams are split over several chunks.
    constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
    for (qsizetype at = 0; at < qsizetype(stream.size()); at += kMaxChunk)
        appendChunk(&png, "IDAT", stream.data() + at, std::min(kMaxChunk, qsizetype(stream.size()) - at));
    appendChunk(&png, "IEND", nullptr, 0);
    return png;
}

} // namespace output
