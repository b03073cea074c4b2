/*
 * Queries the RandR extension for the monitors of a root window. The request is split into sending
 * it and reading its reply, so a caller can batch it with other requests; randrMonitors simply
 * does both back to back.
 */
#include "platform/plain/XcbMonitors.h"

#include <cstdlib>
#include <xcb/randr.h>

namespace platform {

std::vector<MonitorArea> randrMonitors(xcb_connection_t* c, xcb_window_t root) {
    return randrMonitorsAnswer(c, askRandrMonitors(c, root));
}

MonitorsQuestion askRandrMonitors(xcb_connection_t* c, xcb_window_t root) {
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return {};
    // The final 1 asks for active monitors only.
    return {true, xcb_randr_get_monitors(c, root, 1)};
}

std::vector<MonitorArea> randrMonitorsAnswer(xcb_connection_t* c, const MonitorsQuestion& question) {
    std::vector<MonitorArea> monitors;
    if (!question.asked) return monitors;
    xcb_generic_error_t* error = nullptr;
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(c, question.cookie, &error);
    std::free(error);
    // A failed reply, like a server without RandR, yields an empty list, which primaryMonitorArea
    // treats as the whole root.
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it))
        monitors.push_back(
            {{it.data->x, it.data->y, it.data->width, it.data->height}, it.data->primary != 0});
    std::free(reply);
    return monitors;
}

} // namespace platform
