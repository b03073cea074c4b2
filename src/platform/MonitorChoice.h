#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace platform {

// One monitor as the display server describes it, in root-window pixels.
struct MonitorInfo {
    QRect rect;
    bool primary = false;
};

// The rectangle a whole-screen capture reads: the primary monitor's own rectangle (not the root's
// top-left corner), the first monitor when none is marked primary, the whole root when the server
// names no monitor. Always inside the root, never empty while the root is not.
inline QRect primaryMonitorRect(const QList<MonitorInfo>& monitors, QSize root) {
    const QRect all(QPoint(0, 0), root);
    const MonitorInfo* chosen = nullptr;
    for (const MonitorInfo& m : monitors) {
        if ((m.rect & all).isEmpty()) continue;
        if (m.primary) {
            chosen = &m;
            break;
        }
        if (!chosen) chosen = &m;
    }
    return chosen ? chosen->rect & all : all;
}

} // namespace platform
