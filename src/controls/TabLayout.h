#pragma once

// Placement of the coloured tabs in one or several rows. Kept apart from painting so the row rules can be
// checked with tables.

#include <QList>
#include <QRect>

namespace controls {

enum class TabSide { Top, Bottom, Left, Right };

constexpr int kTabLift = 2;        // the active tab stands out this far from its row, away from the page
constexpr int kTabStripMargin = 2; // free space before the first tab along the strip

struct TabStripLayout {
    QList<QRect> rects; // one per tab, in the strip's own coordinates, before the active tab's lift
    QList<int> rowOf;   // the row each tab sits in (row 0 holds the first tabs)
    int rowCount = 0;
    int thickness = 0; // the strip's size across its rows, lift included
    int length = 0;    // the strip's size along its rows
};

// Lays out tabs of the given lengths along a strip of `available` length. In several rows every row is
// spread over the whole strip, and the rows turn so the row of the current tab lies next to the page. In
// one row (multiLine off) tabs that do not fit are narrowed in proportion.
TabStripLayout layoutTabStrip(const QList<int>& extents, int rowThickness, int available, int current,
                              bool multiLine, TabSide side);

} // namespace controls
