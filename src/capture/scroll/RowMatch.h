#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace capture::scroll {

// Columns left out of every comparison: parts of the area that change without scrolling (a blinking
// caret, a clock). Kept as spans of the columns that do take part, so rows compare with memcmp.
class ColumnMask {
public:
    explicit ColumnMask(int width = 0);

    int width() const { return static_cast<int>(masked_.size()); }
    bool isMasked(int x) const { return masked_[static_cast<size_t>(x)] != 0; }
    int maskedCount() const;
    // Leaves columns [x0, x1) out, clipped to the width.
    void mask(int x0, int x1);

    struct Span {
        int x = 0;
        int width = 0;
    };
    // The columns that take part, left to right.
    const std::vector<Span>& spans() const { return spans_; }

private:
    void rebuildSpans();
    std::vector<uint8_t> masked_;
    std::vector<Span> spans_;
};

// One 64-bit hash per row over the columns that take part. `image` is Format_RGB32 (or ARGB32).
std::vector<uint64_t> rowHashes(const QImage& image, const ColumnMask& mask);

// True when row `ya` of `a` and row `yb` of `b` hold the same pixels in every column that takes part.
bool rowsEqual(const QImage& a, int ya, const QImage& b, int yb, const ColumnMask& mask);

// The span of columns in which `a` and `b` (same size) differ anywhere, widened by `margin` on each
// side; several separate spans when the differences lie apart. Empty when they are equal.
std::vector<ColumnMask::Span> changedColumns(const QImage& a, const QImage& b, int margin);

// The moving part of two successive grabs: rows [top, height - bottom) are the band in which the content
// moves; the rows above and below are equal in both grabs.
struct Bands {
    int top = 0;
    int bottom = 0;
};
Bands fixedBands(const QImage& previous, const std::vector<uint64_t>& previousHashes, const QImage& current,
                 const std::vector<uint64_t>& currentHashes, const ColumnMask& mask);

// Every offset d (content moved up by d rows; negative: down) with |d| <= band length - minOverlap
// for which rows [top, height-bottom) of `current` equal the rows d further down in `previous` over
// their whole overlap, pixel for pixel. Usually one; none when the content jumped or changed; several
// when it repeats itself.
std::vector<int> exactOffsets(const QImage& previous, const std::vector<uint64_t>& previousHashes,
                              const QImage& current, const std::vector<uint64_t>& currentHashes, Bands bands,
                              const ColumnMask& mask, int minOverlap);

} // namespace capture::scroll
