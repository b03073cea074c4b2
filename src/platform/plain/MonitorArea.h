#pragma once

#include <vector>

namespace platform {

// A rectangle in root-window pixels; empty when either side is not positive.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenArea&) const = default;
};

// The part both rectangles cover (empty when they do not meet).
ScreenArea intersected(const ScreenArea& a, const ScreenArea& b);

// One monitor as the display server describes it.
struct MonitorArea {
    ScreenArea area;
    bool primary = false;
};

// The rectangle a whole-screen capture reads: the primary monitor's own rectangle (not the root's
// top-left corner), the first monitor when none is marked primary, the whole root when the server
// names no monitor. Always inside the root, never empty while the root is not.
ScreenArea primaryMonitorArea(const std::vector<MonitorArea>& monitors, int rootWidth, int rootHeight);

} // namespace platform
