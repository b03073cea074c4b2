/*
 * Reads the pointer's current image from the X server through the XFixes extension and returns it
 * with its hotspot, the pointer position and whether a main mouse button is held. xfixesReady()
 * announces the XFixes version once per connection and caches the answer. x11CursorImage() sends
 * the pointer query before the cursor-image request, so both requests are in flight before either
 * reply is awaited.
 */
#include "platform/X11CursorImage.h"

#include "platform/X11Support.h"

#include <cstring>
#include <xcb/xfixes.h>

namespace platform {

namespace {

bool xfixesReady(xcb_connection_t* c) {
    // A client must announce the XFixes version it speaks before its first XFixes request.
    static xcb_connection_t* announcedOn = nullptr;
    static bool usable = false;
    // The cache is keyed on the connection, so a different connection pointer triggers a fresh
    // version query.
    if (announcedOn != c) {
        announcedOn = c;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xfixes_id);
        auto version = extension && extension->present
                           ? x11::reply(xcb_xfixes_query_version_reply, c, xcb_xfixes_query_version(c, 4, 0))
                           : x11::Reply<xcb_xfixes_query_version_reply_t>();
        // Cursor images came with version 1.
        usable = version && version->major_version >= 1;
    }
    return usable;
}

} // namespace

std::optional<CursorImage> x11CursorImage() {
    xcb_connection_t* c = x11::connection();
    if (!c || !xfixesReady(c)) return std::nullopt;
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(c, x11::rootWindow());
    auto reply = x11::reply(xcb_xfixes_get_cursor_image_reply, c, xcb_xfixes_get_cursor_image(c));
    auto buttons = x11::reply(xcb_query_pointer_reply, c, pointer);
    // Only buttons 1 to 3 count as held; wheel buttons 4 and 5 do not.
    const bool down =
        buttons && (buttons->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
    if (!reply || reply->width == 0 || reply->height == 0) return std::nullopt;
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    // The length is in 32-bit words, so a 24×24 cursor needs at least 576.
    if (count < int(reply->width) * reply->height) return std::nullopt;
    // XFixes hands out 32-bit ARGB with premultiplied alpha, one word per pixel, rows unpadded.
    QImage image(reply->width, reply->height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), pixels + qsizetype(y) * image.width(), size_t(image.width()) * 4);
    return CursorImage{image, QPoint(reply->xhot, reply->yhot), QPoint(reply->x, reply->y), down};
}

} // namespace platform
