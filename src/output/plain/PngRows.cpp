#include "output/plain/PngRows.h"

#include "output/plain/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>

namespace output {

namespace {

// Pieces of the filtered rows (whole rows, about this many bytes) that are compressed on their own.
// Small enough that the fastest
// compression level emits a single deflate block for one piece, so its final-block bit is the
// stream's very first bit and can be cleared to chain the pieces into one stream.
constexpr std::ptrdiff_t kPieceBytes = 60 * 1024;
constexpr int kLevel = 1;
constexpr uint32_t kAdlerBase = 65521;

void putBig32(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// Adler-32 of two byte runs joined, from the checksums of each and the length of the second.
uint32_t adlerCombine(uint32_t first, uint32_t second, std::ptrdiff_t secondLength) {
    const uint64_t rem = uint64_t(secondLength) % kAdlerBase;
    uint64_t sum1 = first & 0xffff;
    uint64_t sum2 = (rem * sum1) % kAdlerBase;
    sum1 += (second & 0xffff) + kAdlerBase - 1;
    sum2 += ((first >> 16) & 0xffff) + ((second >> 16) & 0xffff) + kAdlerBase - rem;
    if (sum1 >= kAdlerBase) sum1 -= kAdlerBase;
    if (sum1 >= kAdlerBase) sum1 -= kAdlerBase;
    if (sum2 >= uint64_t(kAdlerBase) << 1) sum2 -= uint64_t(kAdlerBase) << 1;
    if (sum2 >= kAdlerBase) sum2 -= kAdlerBase;
    return uint32_t(sum1 | (sum2 << 16));
}

// Each row as PNG filter type 1 (Sub) over R, G, B: cheap, and flat screen areas become zeros.
void filterRows(const PixelRows& rows, int firstRow, int endRow, unsigned char* out) {
    const int width = rows.width;
    for (int y = firstRow; y < endRow; ++y) {
        const unsigned char* in = rows.row(y);
        *out++ = 1;
        unsigned char pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < width; ++x, in += 4) {
            const unsigned char r = in[2], g = in[1], b = in[0];
            out[0] = static_cast<unsigned char>(r - pr);
            out[1] = static_cast<unsigned char>(g - pg);
            out[2] = static_cast<unsigned char>(b - pb);
            out += 3;
            pr = r;
            pg = g;
            pb = b;
        }
    }
}

// Appends `data` as non-final stored blocks; byte-aligned before and after.
void appendStored(const unsigned char* data, std::ptrdiff_t size, std::vector<unsigned char>* out) {
    do {
        const uint16_t length = uint16_t(std::min<std::ptrdiff_t>(size, 65535));
        const unsigned char header[5] = {
            0x00, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(~length), static_cast<unsigned char>(~length >> 8)};
        out->insert(out->end(), header, header + 5);
        out->insert(out->end(), data, data + length);
        data += length;
        size -= length;
    } while (size > 0);
}

// One piece of the stream: a deflate block that is not final and ends on a byte boundary, so the
// next piece can follow it directly.
struct Piece {
    std::vector<unsigned char> bytes;
    std::ptrdiff_t rawSize = 0; // filtered bytes it holds
    uint32_t adler = 1;
};

// Compresses one piece. libdeflate always ends its output with a final block; with a single block
// that bit is bit 0 and is cleared. The end of the block's last symbol is not reported, so the
// padding bits after it are unknown: when they hold at least three bits they already read as the
// header of an empty stored block, otherwise one more zero byte completes that header. Only one of
// the two endings decodes, and decoding the piece tells which.
void compressPiece(const unsigned char* data, std::ptrdiff_t size, libdeflate_compressor* compressor,
                   libdeflate_decompressor* decompressor, std::vector<unsigned char>* scratch, Piece* piece) {
    piece->adler = libdeflate_adler32(1, data, size_t(size));
    std::vector<unsigned char>& out = piece->bytes;
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(size));
    out.resize(bound + 16);
    const size_t packed = libdeflate_deflate_compress(compressor, data, size_t(size), out.data(), bound);
    if (packed > 0 && (out[0] & 1) != 0) {
        out[0] &= static_cast<unsigned char>(~1u);
        static const unsigned char endings[2][10] = {
            {0x00, 0x00, 0xff, 0xff, 0x01, 0x00, 0x00, 0xff, 0xff},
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

void appendChunkHead(std::vector<unsigned char>* png, const char* type, std::ptrdiff_t size) {
    unsigned char head[8];
    putBig32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    png->insert(png->end(), head, head + 8);
}

// Closes the chunk whose type starts `size` + 4 bytes before the end with its checksum.
void appendChunkCrc(std::vector<unsigned char>* png, std::ptrdiff_t size) {
    const unsigned char* type = png->data() + png->size() - size_t(size) - 4;
    uint32_t crc = libdeflate_crc32(0, type, 4);
    // libdeflate answers a null buffer with the initial value, not the running one.
    if (size > 0) crc = libdeflate_crc32(crc, type + 4, size_t(size));
    unsigned char tail[4];
    putBig32(tail, crc);
    png->insert(png->end(), tail, tail + 4);
}

} // namespace

bool encodePngRows(const PixelRows& pixels, int threads, std::vector<unsigned char>* png) {
    png->clear();
    if (pixels.empty()) return false;
    const std::ptrdiff_t rowBytes = 1 + std::ptrdiff_t(pixels.width) * 3;
    const std::ptrdiff_t rawBytes = rowBytes * pixels.height;
    if (rawBytes / rowBytes != pixels.height || rawBytes > std::ptrdiff_t(1) << 40) return false;

    // Each piece is filtered into its worker's own buffer just before it is compressed, so the rows
    // are still in the cache and no filtered copy of the whole picture is ever made. A piece is some
    // whole rows, or for rows longer than a piece a part of one row (that row is filtered for each).
    const int height = pixels.height;
    const int rowsPerPiece = int(std::max<std::ptrdiff_t>(1, kPieceBytes / rowBytes));
    const int piecesPerRow = int((rowBytes + kPieceBytes - 1) / kPieceBytes);
    const std::ptrdiff_t piecesInAll =
        piecesPerRow > 1 ? std::ptrdiff_t(height) * piecesPerRow : (height + rowsPerPiece - 1) / rowsPerPiece;
    if (piecesInAll > INT_MAX) return false;
    const int pieces = int(piecesInAll);
    std::vector<Piece> packed(static_cast<size_t>(pieces));
    {
        struct Tools {
            libdeflate_compressor* compressor = libdeflate_alloc_compressor(kLevel);
            libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
            std::vector<unsigned char> filtered;
            std::vector<unsigned char> scratch;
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
            if (!t->compressor || !t->decompressor) return false;
        std::atomic<bool> failed{false};
        forEachIndex(pieces, workers, [&](int i, int worker) {
            Tools* mine = tools[size_t(worker)].get();
            const int first = piecesPerRow > 1 ? i / piecesPerRow : i * rowsPerPiece;
            const int end = std::min(height, first + rowsPerPiece);
            if (failed || !pixels.waitFor(end)) {
                failed = true;
                return;
            }
            std::ptrdiff_t size = rowBytes * (end - first);
            mine->filtered.resize(size_t(size));
            filterRows(pixels, first, end, mine->filtered.data());
            const unsigned char* data = mine->filtered.data();
            if (piecesPerRow > 1) {
                const std::ptrdiff_t start = std::ptrdiff_t(i % piecesPerRow) * kPieceBytes;
                data += start;
                size = std::min(kPieceBytes, rowBytes - start);
            }
            Piece& piece = packed[size_t(i)];
            piece.rawSize = size;
            compressPiece(data, size, mine->compressor, mine->decompressor, &mine->scratch, &piece);
        });
        if (failed) return false;
    }

    std::ptrdiff_t streamBytes = 2 + 5 + 4;
    for (const Piece& p : packed)
        streamBytes += std::ptrdiff_t(p.bytes.size());
    // IDAT lengths are 31-bit; very large streams are split over several chunks.
    constexpr std::ptrdiff_t kMaxChunk = std::ptrdiff_t(1) << 30;
    png->reserve(size_t(streamBytes + (streamBytes / kMaxChunk + 1) * 12 + 64));
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png->insert(png->end(), signature, signature + 8);
    appendChunkHead(png, "IHDR", 13);
    unsigned char header[13];
    putBig32(header, uint32_t(pixels.width));
    putBig32(header + 4, uint32_t(pixels.height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // colour type RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced
    png->insert(png->end(), header, header + 13);
    appendChunkCrc(png, 13);

    // The zlib stream, written straight into IDAT chunks as it is put together.
    std::ptrdiff_t chunkLeft = 0, chunkSize = 0, streamLeft = streamBytes;
    const auto put = [&](const unsigned char* data, std::ptrdiff_t size) {
        while (size > 0) {
            if (chunkLeft == 0) {
                chunkSize = chunkLeft = std::min(kMaxChunk, streamLeft);
                appendChunkHead(png, "IDAT", chunkSize);
            }
            const std::ptrdiff_t n = std::min(size, chunkLeft);
            png->insert(png->end(), data, data + n);
            data += n;
            size -= n;
            chunkLeft -= n;
            streamLeft -= n;
            if (chunkLeft == 0) appendChunkCrc(png, chunkSize);
        }
    };
    static const unsigned char zlibHeader[2] = {
        0x78, // deflate, 32 KB window
        0x01  // fastest level, no preset dictionary; (0x78 << 8 | 0x01) % 31 == 0
    };
    put(zlibHeader, 2);
    uint32_t adler = 1;
    for (size_t i = 0; i < packed.size(); ++i) {
        const Piece& p = packed[i];
        put(p.bytes.data(), std::ptrdiff_t(p.bytes.size()));
        adler = i == 0 ? p.adler : adlerCombine(adler, p.adler, p.rawSize);
    }
    static const unsigned char finalBlock[5] = {0x01, 0x00, 0x00, 0xff, 0xff};
    put(finalBlock, 5);
    unsigned char adlerBytes[4];
    putBig32(adlerBytes, adler);
    put(adlerBytes, 4);
    appendChunkHead(png, "IEND", 0);
    appendChunkCrc(png, 0);
    return true;
}

} // namespace output
