#include "platform/plain/RootGrab.h"

#include "platform/plain/XcbMonitors.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

struct RootGrab::State {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_get_image_reply_t* image = nullptr;
    ScreenArea area;

    ~State() {
        std::free(image);
        if (connection) xcb_disconnect(connection);
    }
};

RootGrab::RootGrab()
    : d(std::make_unique<State>()) {}

RootGrab::~RootGrab() = default;

bool RootGrab::connect() {
    if (d->connection) return d->screen != nullptr;
    int number = 0;
    d->connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(d->connection)) return false;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(d->connection)); it.rem;
         --number, xcb_screen_next(&it))
        if (number == 0) d->screen = it.data;
    return d->screen != nullptr;
}

bool RootGrab::rootIsRgb32() const {
    if (!d->screen) return false;
    const xcb_setup_t* setup = xcb_get_setup(d->connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || d->screen->root_depth != 24) return false;
    bool thirtyTwo = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24) thirtyTwo = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    if (!thirtyTwo) return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(d->screen); depth.rem; xcb_depth_next(&depth))
        for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == d->screen->root_visual)
                return v.data->red_mask == 0xff0000u && v.data->green_mask == 0xff00u &&
                       v.data->blue_mask == 0xffu;
    return false;
}

ScreenArea RootGrab::primaryMonitor() const {
    if (!d->screen) return {};
    return primaryMonitorArea(randrMonitors(d->connection, d->screen->root), d->screen->width_in_pixels,
                              d->screen->height_in_pixels);
}

bool RootGrab::grab(const ScreenArea& area) {
    std::free(d->image);
    d->image = nullptr;
    if (!d->screen || area.empty()) return false;
    if (!(intersected(area, {0, 0, d->screen->width_in_pixels, d->screen->height_in_pixels}) == area))
        return false;
    xcb_generic_error_t* error = nullptr;
    d->image = xcb_get_image_reply(d->connection,
                                   xcb_get_image(d->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, d->screen->root,
                                                 short(area.x), short(area.y), uint16_t(area.width),
                                                 uint16_t(area.height), ~0u),
                                   &error);
    std::free(error);
    if (!d->image) return false;
    if (xcb_get_image_data_length(d->image) < long(area.width) * 4 * area.height) {
        std::free(d->image);
        d->image = nullptr;
        return false;
    }
    d->area = area;
    return true;
}

const unsigned char* RootGrab::bits() const {
    return d->image ? xcb_get_image_data(d->image) : nullptr;
}

long RootGrab::bytesPerLine() const {
    return long(d->area.width) * 4;
}

int RootGrab::width() const {
    return d->image ? d->area.width : 0;
}

int RootGrab::height() const {
    return d->image ? d->area.height : 0;
}

} // namespace platform
