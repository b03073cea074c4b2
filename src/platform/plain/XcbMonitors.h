#pragma once

// Included only by files of the platform folder (it brings in the X headers).

#include "platform/plain/MonitorArea.h"

#include <vector>
#include <xcb/xcb.h>

namespace platform {

// The monitors RandR describes for `root`; none when the server lacks RandR (or the request fails).
std::vector<MonitorArea> randrMonitors(xcb_connection_t* c, xcb_window_t root);

} // namespace platform
