/*
 * Keeps a growing array of content rows plus the previous grab and its row hashes. start seeds
 * them from the first grab. Each add compares a new grab with the previous one to find the fixed
 * bands and a single exact offset, then appends the rows that the grab shows below the content
 * already stored. Row y of the latest grab is content row y + position_. Mask changes rehash the
 * previous grab, so its hashes always follow the current mask. picture joins the stored rows with
 * the latest grab's bottom band.
 */
#include "capture/scroll/ScrollStitcher.h"

#include <algorithm>
#include <cstring>

namespace capture::scroll {

namespace {

// Other formats are converted to RGB32 so that every row is width * 4 bytes, which appendRows and
// picture copy with memcpy.
QImage asRgb32(const QImage& image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Both limits are raised to at least 1.
ScrollStitcher::ScrollStitcher(int heightLimit, int minOverlap)
    : heightLimit_(std::max(1, heightLimit))
    , minOverlap_(std::max(1, minOverlap)) {}

void ScrollStitcher::start(const QImage& first) {
    previous_ = asRgb32(first);
    width_ = previous_.width();
    // The mask is kept when the width matches, so columns masked during calibration before start
    // stay masked.
    if (mask_.width() != width_) mask_ = ColumnMask(width_);
    previousHashes_ = rowHashes(previous_, mask_);
    moved_ = false;
    top_ = bottom_ = 0;
    position_ = 0;
    rows_.clear();
    contentEnd_ = 0;
    // Before any movement, the whole first grab up to the height limit counts as content; its
    // bottom band is cut off at the first match.
    appendRows(previous_, 0, std::min(previous_.height(), heightLimit_));
}

void ScrollStitcher::maskColumns(int x0, int x1) {
    mask_.mask(x0, x1);
    // Rehashes the previous grab so that the next add compares under the same mask.
    if (!previous_.isNull()) previousHashes_ = rowHashes(previous_, mask_);
}

bool ScrollStitcher::maskChangesBetween(const QImage& a, const QImage& b, int margin, double maxShare) {
    if (a.size() != b.size() || a.isNull()) return false;
    if (mask_.width() != a.width()) mask_ = ColumnMask(a.width());
    const auto spans = changedColumns(asRgb32(a), asRgb32(b), margin);
    // Tried on a copy first so that a refusal leaves the mask as it was. With width 1000 and
    // maxShare 0.25, it refuses once more than 250 columns would be masked in all, counting those
    // already masked.
    ColumnMask trial = mask_;
    for (const auto& s : spans)
        trial.mask(s.x, s.x + s.width);
    if (trial.maskedCount() > maxShare * a.width()) return false;
    for (const auto& s : spans)
        maskColumns(s.x, s.x + s.width);
    return true;
}

bool ScrollStitcher::sameOutsideMask(const QImage& a, const QImage& b) const {
    if (a.size() != b.size()) return false;
    const QImage ra = asRgb32(a), rb = asRgb32(b);
    // A grab of another width is compared with no columns masked.
    const ColumnMask& m = mask_.width() == a.width() ? mask_ : ColumnMask(a.width());
    for (int y = 0; y < ra.height(); ++y)
        if (!rowsEqual(ra, y, rb, y, m)) return false;
    return true;
}

ScrollStitcher::StepResult ScrollStitcher::add(const QImage& grabbed) {
    if (grabbed.size() != previous_.size()) return {Step::SizeChanged, 0};
    const QImage grab = asRgb32(grabbed);
    const int h = grab.height();
    auto hashes = rowHashes(grab, mask_);
    const Bands pair = fixedBands(previous_, previousHashes_, grab, hashes, mask_);
    // Every row matched in place, so the content did not move.
    if (pair.top == h) return {Step::NoMovement, 0};

    // Fixed rows are equal in every pair; a pair in which more rows happen to be equal says nothing.
    const Bands bands{moved_ ? std::min(top_, pair.top) : pair.top,
                      moved_ ? std::min(bottom_, pair.bottom) : pair.bottom};
    const int length = h - bands.top - bands.bottom;
    // The required overlap is minOverlap_ at most, but never more than half the band and never
    // under 1: a band of 20 rows needs 10, a band of 500 needs 16.
    const int overlap = std::min(minOverlap_, std::max(1, length / 2));
    const auto offsets = exactOffsets(previous_, previousHashes_, grab, hashes, bands, mask_, overlap);
    if (offsets.empty()) return {Step::NoExactOffset, 0};
    if (offsets.size() > 1) return {Step::Ambiguous, 0};
    const int d = offsets.front();

    if (!moved_) {
        // The first grab's rows below the moving band are the bottom band, not content.
        contentEnd_ = std::min(contentEnd_, h - bands.bottom);
        // Shrinks the stored rows so the first grab's bottom band is dropped from the content.
        rows_.resize(static_cast<size_t>(contentEnd_) * static_cast<size_t>(width_));
    }
    moved_ = true;
    top_ = bands.top;
    bottom_ = bands.bottom;
    // For example, a first match with d = 120 makes row 0 of the latest grab content row 120.
    position_ += d;
    previous_ = grab;
    previousHashes_ = std::move(hashes);

    // wantedEnd is the content row this grab reaches above its bottom band, and allowedEnd leaves
    // room for that band under the limit. With h 600, bottom 40 and position 120, wantedEnd is
    // 680. Scrolling back up gives a wantedEnd at or below contentEnd_, so nothing is appended.
    const int wantedEnd = position_ + h - bottom_;
    const int allowedEnd = heightLimit_ - bottom_;
    appendRows(grab, contentEnd_, std::min(wantedEnd, allowedEnd));
    if (wantedEnd > allowedEnd) return {Step::HeightLimit, d};
    return {Step::Added, d};
}

void ScrollStitcher::appendRows(const QImage& grab, int fromContentRow, int toContentRow) {
    // An empty or reversed range is a no-op, so contentEnd_ never shrinks here.
    if (toContentRow <= fromContentRow) return;
    rows_.resize(static_cast<size_t>(toContentRow) * static_cast<size_t>(width_));
    for (int c = fromContentRow; c < toContentRow; ++c) {
        const int y = c - position_;
        std::memcpy(rows_.data() + static_cast<size_t>(c) * static_cast<size_t>(width_),
                    grab.constScanLine(y), static_cast<size_t>(width_) * 4);
    }
    contentEnd_ = toContentRow;
}

int ScrollStitcher::height() const {
    return contentEnd_ + fixedBottom();
}

QImage ScrollStitcher::picture() const {
    if (previous_.isNull()) return {};
    QImage out(width_, height(), QImage::Format_RGB32);
    // QImage is null when it cannot allocate the size, and the null picture is returned as it is.
    if (out.isNull()) return out;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int c = 0; c < contentEnd_; ++c)
        std::memcpy(out.scanLine(c), rows_.data() + static_cast<size_t>(c) * static_cast<size_t>(width_),
                    rowBytes);
    const int h = previous_.height();
    // The bottom band comes from the latest grab, below all stored content.
    for (int y = 0; y < fixedBottom(); ++y)
        std::memcpy(out.scanLine(contentEnd_ + y), previous_.constScanLine(h - fixedBottom() + y), rowBytes);
    return out;
}

} // namespace capture::scroll
