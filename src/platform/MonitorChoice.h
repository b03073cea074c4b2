#pragma once

#include "platform/plain/MonitorArea.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace platform {

// One monitor as the display server describes it, in root-window pixels.
struct MonitorInfo {
    QRect rect;
    bool primary = false;
};

// primaryMonitorArea() for Qt's rectangles.
inline QRect primaryMonitorRect(const QList<MonitorInfo>& monitors, QSize root) {
    std::vector<MonitorArea> areas;
    areas.reserve(size_t(monitors.size()));
    for (const MonitorInfo& m : monitors)
        areas.push_back({{m.rect.x(), m.rect.y(), m.rect.width(), m.rect.height()}, m.primary});
    const ScreenArea chosen = primaryMonitorArea(areas, root.width(), root.height());
    return QRect(chosen.x, chosen.y, chosen.width, chosen.height);
}

} // namespace platform
