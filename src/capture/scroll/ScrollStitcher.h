#pragma once

#include "capture/scroll/RowMatch.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace capture::scroll {

// Joins successive grabs of one scrolling area into one tall picture, exactly or not at all.
//
// Rows that are equal from grab to grab at the top and bottom of the area (a header, a toolbar, a
// sticky row, a footer) are fixed bands: they appear once, the top ones at the top of the picture and
// the bottom ones (from the last grab) at its bottom. Between them the content moves; each new grab is
// placed by the one offset at which its moving rows equal the previous grab's pixel for pixel. Columns
// that change without scrolling are masked and left out of every comparison; the picture keeps them as
// each grab showed them. When no such offset exists, or more than one, nothing of that grab is used.
class ScrollStitcher {
public:
    enum class Step {
        Added,         // the content moved and the new rows were added
        NoMovement,    // the grab equals the previous one (outside masked columns): the end
        NoExactOffset, // the content moved, but to no offset that matches exactly
        Ambiguous,     // several offsets match exactly (content that repeats itself)
        HeightLimit,   // the picture reached the height limit; the rows up to it were added
        SizeChanged,   // the grab has another size than the first
    };
    struct StepResult {
        Step step = Step::NoMovement;
        int offset = 0; // rows the content moved up (negative: down)
    };

    // `heightLimit`: the picture never grows taller (fixed bands included). `minOverlap`: rows a new grab
    // must share with the previous one for its offset to count.
    explicit ScrollStitcher(int heightLimit = 100000, int minOverlap = 16);

    // The first grab; starts over.
    void start(const QImage& first);
    bool started() const { return !previous_.isNull(); }

    // Leaves columns [x0, x1) out of the comparisons from now on.
    void maskColumns(int x0, int x1);
    // Masks the columns in which two grabs taken without scrolling differ (widened by `margin`).
    // Returns false (and masks nothing) when they differ over more than `maxShare` of the width,
    // which is a repaint or a scroll rather than a small changing part.
    bool maskChangesBetween(const QImage& a, const QImage& b, int margin = 8, double maxShare = 0.25);
    const ColumnMask& mask() const { return mask_; }

    // True when two grabs are equal outside the masked columns.
    bool sameOutsideMask(const QImage& a, const QImage& b) const;

    StepResult add(const QImage& grab);

    // The picture so far: everything above the bottom band, then the bottom band of the last grab.
    QImage picture() const;
    int height() const;
    int fixedTop() const { return moved_ ? top_ : 0; }
    int fixedBottom() const { return moved_ ? bottom_ : 0; }
    // Content row of the last grab's first row (how far the content has scrolled in all).
    int position() const { return position_; }

private:
    void appendRows(const QImage& grab, int fromContentRow, int toContentRow);

    int heightLimit_;
    int minOverlap_;
    ColumnMask mask_;
    QImage previous_;
    std::vector<uint64_t> previousHashes_;
    bool moved_ = false;
    int top_ = 0;
    int bottom_ = 0;
    int position_ = 0;
    int width_ = 0;
    int contentEnd_ = 0;         // content rows [0, contentEnd_) are in rows_
    std::vector<uint32_t> rows_; // width_ pixels a row
};

} // namespace capture::scroll
