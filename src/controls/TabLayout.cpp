#include "controls/TabLayout.h"

#include <algorithm>
#include <numeric>

namespace controls {

namespace {

// Rows of tab indices, filled in order; a tab longer than the strip gets a row of its own.
QList<QList<int>> splitRows(const QList<int>& extents, int usable, bool multiLine) {
    QList<QList<int>> rows;
    rows.append(QList<int>());
    int used = 0;
    for (int i = 0; i < extents.size(); ++i) {
        if (multiLine && !rows.last().isEmpty() && used + extents[i] > usable) {
            rows.append(QList<int>());
            used = 0;
        }
        rows.last().append(i);
        used += extents[i];
    }
    return rows;
}

// Lengths of the tabs of one row after spreading (stretch) or narrowing (squeeze) them to `usable`.
QList<int> fitRow(const QList<int>& extents, const QList<int>& row, int usable, bool stretch) {
    QList<int> lengths;
    const int total =
        std::accumulate(row.begin(), row.end(), 0, [&](int sum, int i) { return sum + extents[i]; });
    if (total <= 0 || (!stretch && total <= usable) || (stretch && total >= usable)) {
        for (int i : row)
            lengths.append(extents[i]);
        return lengths;
    }
    // Shares by proportion; the rounding leftovers go to the last tab so the row ends exactly at usable.
    int given = 0;
    for (int n = 0; n < row.size(); ++n) {
        const int share = n + 1 == row.size()
                              ? usable - given
                              : static_cast<int>(static_cast<long long>(extents[row[n]]) * usable / total);
        lengths.append(std::max(1, share));
        given += lengths.last();
    }
    return lengths;
}

} // namespace

TabStripLayout layoutTabStrip(const QList<int>& extents, int rowThickness, int available, int current,
                              bool multiLine, TabSide side) {
    TabStripLayout out;
    out.length = available;
    if (extents.isEmpty()) {
        out.thickness = kTabLift;
        return out;
    }
    const int usable = std::max(1, available - 2 * kTabStripMargin);
    const QList<QList<int>> rows = splitRows(extents, usable, multiLine);
    out.rowCount = static_cast<int>(rows.size());
    out.thickness = out.rowCount * rowThickness + kTabLift;
    out.rects.resize(extents.size());
    out.rowOf.resize(extents.size());

    int currentRow = 0;
    for (int r = 0; r < out.rowCount; ++r)
        if (rows[r].contains(current)) currentRow = r;

    for (int r = 0; r < out.rowCount; ++r) {
        const QList<int> lengths = fitRow(extents, rows[r], usable, out.rowCount > 1);
        // Distance of this row from the page: the current tab's row touches it.
        const int fromPage = (r - currentRow + out.rowCount) % out.rowCount;
        int along = kTabStripMargin;
        for (int n = 0; n < rows[r].size(); ++n) {
            const int i = rows[r][n];
            out.rowOf[i] = r;
            QRect rect;
            switch (side) {
            case TabSide::Top:
                rect = QRect(along, kTabLift + (out.rowCount - 1 - fromPage) * rowThickness, lengths[n],
                             rowThickness);
                break;
            case TabSide::Bottom:
                rect = QRect(along, fromPage * rowThickness, lengths[n], rowThickness);
                break;
            case TabSide::Left:
                rect = QRect(kTabLift + (out.rowCount - 1 - fromPage) * rowThickness, along, rowThickness,
                             lengths[n]);
                break;
            case TabSide::Right:
                rect = QRect(fromPage * rowThickness, along, rowThickness, lengths[n]);
                break;
            }
            out.rects[i] = rect;
            along += lengths[n];
        }
    }
    return out;
}

} // namespace controls
