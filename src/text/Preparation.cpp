#include "text/Preparation.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace text {

namespace {

// Ink: a grey level this far from the background.
constexpr int kInkContrast = 48;
// Rules may be fainter than text (grey grid lines on a dark ground).
constexpr int kRuleContrast = 20;
// Straight runs of ink at least this long are rules, not strokes: the widest stroke of a letter at
// 14 pt on screen is under 25 px.
constexpr int kRuleLength = 40;
// Rules are at most this thick; thicker runs are filled areas (buttons, highlighted rows) that hold text.
constexpr int kRuleThickness = 3;
// Upright sides of boxes (buttons, fields) are rules from this length on when both their ends meet a
// long rule: taller than a letter's stroke at 9 pt, shorter than the smallest button.
constexpr int kBoxSide = 14;

int commonestLevel(const QImage& grey, const QRect& area) {
    std::array<int, 256> histogram{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            ++histogram[row[x]];
    }
    return int(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

bool isInk(uchar level, int background) {
    return std::abs(int(level) - background) >= kInkContrast;
}

// Marks the pixels of `grey` that lie in straight runs of ink at least `length` long, in rows when
// `horizontal`, else in columns.
std::vector<uchar> runsOfInk(const QImage& grey, int background, bool horizontal, int length) {
    const int w = grey.width(), h = grey.height();
    std::vector<uchar> mask(size_t(w) * size_t(h), 0);
    const int along = horizontal ? w : h, across = horizontal ? h : w;
    for (int c = 0; c < across; ++c) {
        int start = 0;
        for (int a = 0; a <= along; ++a) {
            const int x = horizontal ? a : c, y = horizontal ? c : a;
            if (a < along && std::abs(int(grey.constScanLine(y)[x]) - background) >= kRuleContrast) continue;
            if (a - start >= length)
                for (int i = start; i < a; ++i)
                    mask[horizontal ? size_t(c) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(c)] =
                        1;
            start = a + 1;
        }
    }
    return mask;
}

// Keeps only the marked runs that are at most kRuleThickness deep across their direction: deeper stacks
// are filled areas (buttons, highlighted rows) that hold text.
void keepThin(std::vector<uchar>& mask, int w, int h, bool horizontal) {
    const int along = horizontal ? w : h, across = horizontal ? h : w;
    auto at = [&](int a, int c) -> uchar& {
        return horizontal ? mask[size_t(c) * size_t(w) + size_t(a)] : mask[size_t(a) * size_t(w) + size_t(c)];
    };
    for (int a = 0; a < along; ++a) {
        int start = 0;
        for (int c = 0; c <= across; ++c) {
            if (c < across && at(a, c)) continue;
            if (c - start > kRuleThickness)
                for (int i = start; i < c; ++i)
                    at(a, i) = 0;
            start = c + 1;
        }
    }
}

// Paints over the rules of tables, frames and buttons: long thin straight runs, and the shorter
// upright sides of boxes whose top and bottom are long rules. `uprightsOnly`: just the long upright
// ones (in a bar of light text on a dark ground the gaps between strokes look like short thin rules).
void eraseRules(QImage& grey, int background, bool uprightsOnly) {
    const int w = grey.width(), h = grey.height();
    std::vector<uchar> rows = uprightsOnly ? std::vector<uchar>(size_t(w) * size_t(h), 0)
                                           : runsOfInk(grey, background, true, kRuleLength);
    keepThin(rows, w, h, true);
    std::vector<uchar> columns = runsOfInk(grey, background, false, kBoxSide);
    keepThin(columns, w, h, false);
    auto touchesRow = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < w && yy < h && rows[size_t(yy) * size_t(w) + size_t(xx)])
                    return true;
            }
        return false;
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h;) {
            if (!columns[size_t(y) * size_t(w) + size_t(x)]) {
                ++y;
                continue;
            }
            int end = y;
            while (end < h && columns[size_t(end) * size_t(w) + size_t(x)])
                ++end;
            const bool rule = end - y >= kRuleLength || (touchesRow(x, y) && touchesRow(x, end - 1));
            for (int i = y; i < end; ++i)
                columns[size_t(i) * size_t(w) + size_t(x)] = rule ? 1 : 0;
            y = end;
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (rows[i] || columns[i]) line[x] = uchar(background);
        }
    }
}

// Inverts the dark parts of each band of rows that holds ink (title bars, dark panels beside light ones,
// highlighted rows): within a band, columns whose commonest level is dark are inverted, in runs at least
// as wide as the band is high so a single dark stroke never counts as a panel.
void invertDarkPanels(QImage& grey, int background) {
    const int w = grey.width(), h = grey.height();
    std::vector<bool> inkRow(size_t(h), false);
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < w && !inkRow[size_t(y)]; ++x)
            inkRow[size_t(y)] = isInk(row[x], background);
    }
    for (int top = 0; top < h;) {
        if (!inkRow[size_t(top)]) {
            ++top;
            continue;
        }
        int bottom = top;
        while (bottom + 1 < h && inkRow[size_t(bottom + 1)])
            ++bottom;
        const int bandHeight = bottom - top + 1;
        std::vector<bool> dark(size_t(w), false);
        for (int x = 0; x < w; ++x) {
            std::array<int, 16> coarse{};
            for (int y = top; y <= bottom; ++y)
                ++coarse[grey.constScanLine(y)[x] >> 4];
            dark[size_t(x)] = (std::max_element(coarse.begin(), coarse.end()) - coarse.begin()) < 8;
        }
        // Dark runs wide enough to be panels; everything else in the band stays as it is.
        const int minWidth = std::min(bandHeight, 24);
        std::vector<bool> panel(size_t(w), false);
        for (int x = 0; x < w;) {
            if (!dark[size_t(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && dark[size_t(end)])
                ++end;
            if (end - x >= minWidth)
                for (int i = x; i < end; ++i)
                    panel[size_t(i)] = true;
            x = end;
        }
        // Each stretch of the band (panel or not) gets its ground lifted to the picture's, so that a
        // grey bar reads like the page: the recogniser's own threshold would otherwise take the bar
        // for ink.
        for (int x = 0; x < w;) {
            int end = x;
            while (end < w && panel[size_t(end)] == panel[size_t(x)])
                ++end;
            if (panel[size_t(x)])
                for (int y = top; y <= bottom; ++y) {
                    uchar* row = grey.scanLine(y);
                    for (int i = x; i < end; ++i)
                        row[i] = uchar(255 - row[i]);
                }
            const int ground = commonestLevel(grey, QRect(QPoint(x, top), QPoint(end - 1, bottom)));
            if (ground > 0 && ground < background - 8)
                for (int y = top; y <= bottom; ++y) {
                    uchar* row = grey.scanLine(y);
                    for (int i = x; i < end; ++i)
                        row[i] = uchar(std::min(255, row[i] * background / ground));
                }
            x = end;
        }
        top = bottom + 1;
    }
}

} // namespace

QImage normalisedGrey(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) return {};
    int background = commonestLevel(grey, grey.rect());
    if (background < 128) {
        grey.invertPixels();
        background = 255 - background;
    }
    // The sides of frames bind the rows of a whole window together: they go first, so bars and panels
    // inside are found on their own; then every rule, once panels read as dark on light.
    eraseRules(grey, background, true);
    invertDarkPanels(grey, background);
    eraseRules(grey, background, false);
    return grey;
}

QList<QRect> textBlocks(const QImage& grey, int targetHeight) {
    QList<QRect> blocks;
    if (grey.isNull()) return blocks;
    const int w = grey.width(), h = grey.height();
    const int background = commonestLevel(grey, grey.rect());
    // Ink extent of each row (left, right), or none.
    std::vector<int> left(size_t(h), -1), right(size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (isInk(row[x], background)) {
                if (left[size_t(y)] < 0) left[size_t(y)] = x;
                right[size_t(y)] = x;
            }
    }
    // Lines: runs of rows with ink.
    struct Line {
        int top, bottom, left, right;
    };
    std::vector<Line> lines;
    for (int y = 0; y < h;) {
        if (left[size_t(y)] < 0) {
            ++y;
            continue;
        }
        Line line{y, y, left[size_t(y)], right[size_t(y)]};
        while (y < h && left[size_t(y)] >= 0) {
            line.bottom = y;
            line.left = std::min(line.left, left[size_t(y)]);
            line.right = std::max(line.right, right[size_t(y)]);
            ++y;
        }
        // A speck one or two rows high (a dot of a frame, a stray pixel) is no line of text.
        if (line.bottom - line.top >= 2) lines.push_back(line);
    }
    // Blocks grow by a margin of blank rows, never reaching into the next block's ink.
    constexpr int kMargin = 6;
    std::vector<Line> joined;
    for (size_t i = 0; i < lines.size();) {
        Line block = lines[i++];
        while (i < lines.size() && block.bottom - block.top < targetHeight) {
            block.bottom = lines[i].bottom;
            block.left = std::min(block.left, lines[i].left);
            block.right = std::max(block.right, lines[i].right);
            ++i;
        }
        joined.push_back(block);
    }
    for (size_t i = 0; i < joined.size(); ++i) {
        const Line& b = joined[i];
        const int above = i == 0 ? kMargin : std::min(kMargin, (b.top - joined[i - 1].bottom - 1) / 2);
        const int below =
            i + 1 == joined.size() ? kMargin : std::min(kMargin, (joined[i + 1].top - b.bottom - 1) / 2);
        blocks << QRect(QPoint(b.left - kMargin, b.top - above), QPoint(b.right + kMargin, b.bottom + below))
                      .intersected(grey.rect());
    }
    return blocks;
}

QImage upscaledBlock(const QImage& grey, const QRect& block, int scale) {
    QImage part = grey.copy(block);
    if (part.isNull()) return {};
    scale = std::clamp(scale, 1, 4);
    if (scale == 1) return part;
    return part.scaled(part.width() * scale, part.height() * scale, Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

} // namespace text
