/*
 * Compares screen pictures row by row while ignoring masked columns. A ColumnMask turns its
 * unmasked columns into spans, rowHashes gives each row one hash over those spans, and rowsEqual
 * confirms a hash match pixel by pixel. fixedBands uses both to find the rows at the top and
 * bottom that stay put between two frames; exactOffsets searches the rows between those bands for
 * every vertical shift that lines the frames up. changedColumns returns the columns that differ
 * between two frames, widened by a margin, as spans. Pixels are read as 32-bit words, so images
 * must use a 32-bit format and be at least as wide as the mask.
 */
#include "capture/scroll/RowMatch.h"

#include <algorithm>
#include <cstring>

namespace capture::scroll {

ColumnMask::ColumnMask(int width)
    : masked_(static_cast<size_t>(std::max(0, width)), 0) {
    rebuildSpans();
}

int ColumnMask::maskedCount() const {
    return static_cast<int>(std::count(masked_.begin(), masked_.end(), uint8_t{1}));
}

// Masks the half-open column range [x0, x1) after clipping it to the mask; an empty or reversed
// range changes nothing.
void ColumnMask::mask(int x0, int x1) {
    x0 = std::max(0, x0);
    x1 = std::min(width(), x1);
    if (x0 >= x1) return;
    std::fill(masked_.begin() + x0, masked_.begin() + x1, uint8_t{1});
    rebuildSpans();
}

// Spans are the maximal runs of unmasked columns, in order; for example, width 10 with columns 3
// and 4 masked gives {0,3} and {5,5}.
void ColumnMask::rebuildSpans() {
    spans_.clear();
    int x = 0;
    const int w = width();
    while (x < w) {
        while (x < w && isMasked(x))
            ++x;
        const int start = x;
        while (x < w && !isMasked(x))
            ++x;
        if (x > start) spans_.push_back({start, x - start});
    }
}

namespace {

constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;

inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Two independent lanes keep the multiplies from waiting on each other.
uint64_t hashPixels(const uint32_t* p, int count, uint64_t seed) {
    uint64_t a = seed ^ kMul1, b = seed ^ kMul2;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t w0, w1;
        // Each 8-byte read takes two adjacent 32-bit pixels; when count is not a multiple of 4,
        // the leftover pixels go through the single-pixel loop.
        std::memcpy(&w0, p + i, 8);
        std::memcpy(&w1, p + i + 2, 8);
        a = (a ^ w0) * kMul1;
        b = (b ^ w1) * kMul2;
        a ^= a >> 29;
        b ^= b >> 31;
    }
    for (; i < count; ++i)
        a = (a ^ p[i]) * kMul1;
    return mix(a ^ (b * kMul1) ^ static_cast<uint64_t>(count));
}

const uint32_t* row(const QImage& image, int y) {
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
}

} // namespace

std::vector<uint64_t> rowHashes(const QImage& image, const ColumnMask& mask) {
    std::vector<uint64_t> hashes(static_cast<size_t>(image.height()));
    const auto& spans = mask.spans();
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* line = row(image, y);
        uint64_t h = 0;
        for (const auto& s : spans)
            h = hashPixels(line + s.x, s.width, h + static_cast<uint64_t>(s.x));
        hashes[static_cast<size_t>(y)] = h;
    }
    return hashes;
}

bool rowsEqual(const QImage& a, int ya, const QImage& b, int yb, const ColumnMask& mask) {
    const uint32_t* ra = row(a, ya);
    const uint32_t* rb = row(b, yb);
    for (const auto& s : mask.spans())
        if (std::memcmp(ra + s.x, rb + s.x, static_cast<size_t>(s.width) * 4) != 0) return false;
    return true;
}

std::vector<ColumnMask::Span> changedColumns(const QImage& a, const QImage& b, int margin) {
    const int w = std::min(a.width(), b.width());
    const int h = std::min(a.height(), b.height());
    std::vector<uint8_t> changed(static_cast<size_t>(w), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* ra = row(a, y);
        const uint32_t* rb = row(b, y);
        if (std::memcmp(ra, rb, static_cast<size_t>(w) * 4) == 0) continue;
        for (int x = 0; x < w; ++x)
            if (ra[x] != rb[x]) changed[static_cast<size_t>(x)] = 1;
    }
    std::vector<ColumnMask::Span> spans;
    for (int x = 0; x < w;) {
        if (!changed[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < w && changed[static_cast<size_t>(end)])
            ++end;
        const int x0 = std::max(0, x - margin);
        const int x1 = std::min(w, end + margin);
        // Spans that touch or overlap after widening are merged; for example, margin 2 with column
        // 10 to 12 changed gives {8,7}, then column 16 widens to 14..19 and joins it as {8,11}.
        if (!spans.empty() && spans.back().x + spans.back().width >= x0)
            spans.back().width = x1 - spans.back().x;
        else
            spans.push_back({x0, x1 - x0});
        x = end;
    }
    return spans;
}

Bands fixedBands(const QImage& previous, const std::vector<uint64_t>& previousHashes, const QImage& current,
                 const std::vector<uint64_t>& currentHashes, const ColumnMask& mask) {
    const int h = current.height();
    auto same = [&](int y) {
        return previousHashes[static_cast<size_t>(y)] == currentHashes[static_cast<size_t>(y)] &&
               rowsEqual(previous, y, current, y, mask);
    };
    Bands bands;
    while (bands.top < h && same(bands.top))
        ++bands.top;
    if (bands.top == h) return bands;
    // The bound h - top keeps the bottom band from reaching into the top band.
    while (bands.bottom < h - bands.top && same(h - 1 - bands.bottom))
        ++bands.bottom;
    return bands;
}

std::vector<int> exactOffsets(const QImage& previous, const std::vector<uint64_t>& previousHashes,
                              const QImage& current, const std::vector<uint64_t>& currentHashes, Bands bands,
                              const ColumnMask& mask, int minOverlap) {
    std::vector<int> found;
    const int top = bands.top;
    const int end = current.height() - bands.bottom;
    const int length = end - top;
    // Every shift tried leaves at least max(1, minOverlap) rows to compare: with 100 rows between
    // the bands and minOverlap 20, shifts of up to 80 each way are tried.
    const int reach = length - std::max(1, minOverlap);
    if (reach < 1) return found;
    const uint64_t* ph = previousHashes.data();
    const uint64_t* ch = currentHashes.data();
    // Nearest offsets first: a wheel step rarely moves a whole band.
    for (int magnitude = 1; magnitude <= reach; ++magnitude) {
        for (int d : {magnitude, -magnitude}) {
            const int y0 = std::max(top, top - d);
            const int y1 = std::min(end, end - d);
            bool match = true;
            for (int y = y0; y < y1 && match; ++y)
                match = ch[y] == ph[y + d];
            if (!match) continue;
            for (int y = y0; y < y1 && match; ++y)
                match = rowsEqual(current, y, previous, y + d, mask);
            if (match) found.push_back(d);
        }
    }
    return found;
}

} // namespace capture::scroll
