#pragma once

// Included only by files of the platform folder (it brings in the X headers).

#include "platform/plain/MonitorArea.h"

#include <vector>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace platform {

// The monitors RandR describes for `root`; none when the server lacks RandR (or the request fails).
std::vector<MonitorArea> randrMonitors(xcb_connection_t* c, xcb_window_t root);

// The same in two halves, so the question can travel together with other requests and cost no
// round trip of its own: ask first, send the other requests, then read the answer.
struct MonitorsQuestion {
    bool asked = false;
    xcb_randr_get_monitors_cookie_t cookie{};
};
MonitorsQuestion askRandrMonitors(xcb_connection_t* c, xcb_window_t root);
std::vector<MonitorArea> randrMonitorsAnswer(xcb_connection_t* c, const MonitorsQuestion& question);

} // namespace platform
