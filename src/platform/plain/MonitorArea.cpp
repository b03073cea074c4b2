/*
 * Rectangle arithmetic for choosing what a whole-screen capture reads. intersected clips two
 * areas, and primaryMonitorArea uses it to ignore monitors lying outside the root and to trim the
 * chosen one to the root.
 */
#include "platform/plain/MonitorArea.h"

#include <algorithm>

namespace platform {

ScreenArea intersected(const ScreenArea& a, const ScreenArea& b) {
    if (a.empty() || b.empty()) return {};
    const long left = std::max(a.x, b.x);
    const long top = std::max(a.y, b.y);
    // Edges are summed in long so that a large x plus width cannot wrap in int. For example, a at
    // x 10 width 100 and b at x 50 width 20 give left 50, right min(110, 70) = 70, width 20.
    const long right = std::min(long(a.x) + a.width, long(b.x) + b.width);
    const long bottom = std::min(long(a.y) + a.height, long(b.y) + b.height);
    if (right <= left || bottom <= top) return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

ScreenArea primaryMonitorArea(const std::vector<MonitorArea>& monitors, int rootWidth, int rootHeight) {
    const ScreenArea all{0, 0, rootWidth, rootHeight};
    const MonitorArea* chosen = nullptr;
    for (const MonitorArea& m : monitors) {
        // A primary monitor that meets the root wins at once; otherwise the first monitor that
        // meets it stays chosen.
        if (intersected(m.area, all).empty()) continue;
        if (m.primary) {
            chosen = &m;
            break;
        }
        if (!chosen) chosen = &m;
    }
    return chosen ? intersected(chosen->area, all) : all;
}

} // namespace platform
