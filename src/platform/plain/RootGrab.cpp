/*
 * Reads rectangles of the X root window over a private xcb connection, preferring MIT-SHM and
 * falling back to a plain GetImage. connect() must succeed before the other methods do anything.
 * State holds the connection, the chosen screen and whichever buffer the last grab filled.
 * release() drops that buffer at the start of every grab, which is why the bits handed to the
 * callback live only until the next grab. SharedSegment pairs a System V segment with its
 * server-side id and undoes both on destruction.
 */
#include "platform/plain/RootGrab.h"

#include "platform/plain/XcbMonitors.h"

#include <algorithm>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A shared segment attached to the server; the kernel frees it once both sides have let go (it is
// marked for removal as soon as the server has attached it).
struct SharedSegment {
    xcb_connection_t* connection = nullptr;
    xcb_shm_seg_t xid = 0;
    unsigned char* addr = nullptr;

    // Only a fully attached segment has addr set, so a failed attach leaves nothing to undo. The
    // flush sends the detach to the server before the local mapping goes away.
    ~SharedSegment() {
        if (!addr) return;
        xcb_shm_detach(connection, xid);
        xcb_flush(connection);
        shmdt(addr);
    }

    // Returns false when the server lacks MIT-SHM. Once shmget has succeeded, the id is marked for
    // removal at the end whether or not the attach worked, so a failed attempt leaves no segment
    // behind.
    bool attach(xcb_connection_t* c, size_t bytes) {
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (!shm || !shm->present) return false;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0) return false;
        void* at = shmat(id, nullptr, 0);
        bool attached = false;
        if (at != reinterpret_cast<void*>(-1)) {
            const xcb_shm_seg_t seg = xcb_generate_id(c);
            // The checked request costs a round trip but reports a refusal now, instead of as an
            // error on a later get-image.
            xcb_generic_error_t* error =
                xcb_request_check(c, xcb_shm_attach_checked(c, seg, uint32_t(id), 0));
            attached = !error;
            std::free(error);
            if (attached) {
                connection = c;
                xid = seg;
                addr = static_cast<unsigned char*>(at);
            } else {
                shmdt(at);
            }
        }
        shmctl(id, IPC_RMID, nullptr);
        return attached;
    }
};

} // namespace

struct RootGrab::State {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_get_image_reply_t* image = nullptr;
    std::unique_ptr<SharedSegment> segment;

    void release() {
        std::free(image);
        image = nullptr;
        segment.reset();
    }

    ~State() {
        release();
        if (connection) xcb_disconnect(connection);
    }
};

RootGrab::RootGrab()
    : d(std::make_unique<State>()) {}

RootGrab::~RootGrab() = default;

bool RootGrab::connect() {
    // A second call reuses the first connection and repeats whether a screen was found then.
    if (d->connection) return d->screen != nullptr;
    int number = 0;
    d->connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(d->connection)) return false;
    // number arrives as the screen index named by $DISPLAY and is counted down per screen. For
    // example, 1 selects the second root.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(d->connection)); it.rem;
         --number, xcb_screen_next(&it))
        if (number == 0) d->screen = it.data;
    return d->screen != nullptr;
}

bool RootGrab::rootIsRgb32() const {
    if (!d->screen) return false;
    const xcb_setup_t* setup = xcb_get_setup(d->connection);
    // Pixels must be stored least significant byte first at depth 24, so that the blue mask below
    // lands in the first byte.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || d->screen->root_depth != 24) return false;
    bool thirtyTwo = false;
    // The depth-24 pixmap format must use a 32-bit word per pixel with 32-bit row padding, so a
    // row is exactly width × 4 bytes, as grab() assumes.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24) thirtyTwo = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    if (!thirtyTwo) return false;
    // The root visual's masks decide the channel order; red in bits 16–23 with LSB-first order
    // gives B, G, R, X bytes in memory.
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

namespace {

// Rows per band of a shared-memory grab: a handful of bands, each of whole 16-row stripes (the JPEG
// encoder's unit), so the first encoders start after an eighth of the picture.
int bandRows(int height) {
    // For example, height 1080 gives 135, rounded up to 144, so there are eight bands, the last of
    // 72 rows. Height 100 gives 13, raised to 16.
    const int band = (height + 7) / 8;
    return std::max(16, (band + 15) / 16 * 16);
}

} // namespace

bool RootGrab::grab(const ScreenArea& area, const Arrived& arrived) {
    // Freeing the previous picture first means a grab that fails leaves no buffer held.
    d->release();
    if (!d->screen || area.empty()) return false;
    // The area must lie wholly inside the root; any part outside would make the clipped rectangle
    // differ from it.
    if (!(intersected(area, {0, 0, d->screen->width_in_pixels, d->screen->height_in_pixels}) == area))
        return false;
    xcb_connection_t* c = d->connection;
    // Four bytes a pixel, the layout rootIsRgb32() checks for.
    const long bytesPerLine = long(area.width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(area.height);

    auto segment = std::make_unique<SharedSegment>();
    if (segment->attach(c, bytes)) {
        // Every band is asked for at once; the server answers them in order.
        const int band = bandRows(area.height);
        std::vector<xcb_shm_get_image_cookie_t> cookies;
        // Each band is written at offset top × bytesPerLine inside the one segment, so the bands
        // join into a single contiguous picture. ~0u reads all planes.
        for (int top = 0; top < area.height; top += band)
            cookies.push_back(xcb_shm_get_image(
                c, d->screen->root, int16_t(area.x), int16_t(area.y + top), uint16_t(area.width),
                uint16_t(std::min(band, area.height - top)), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->xid,
                uint32_t(size_t(bytesPerLine) * size_t(top))));
        // The segment moves into State before any reply is read, so the reported bits stay valid
        // after this call returns.
        d->segment = std::move(segment);
        bool ok = true;
        for (size_t i = 0; i < cookies.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(c, cookies[i], &error);
            std::free(error);
            // After the first failed band, ok stays false. Later replies are still read and freed
            // but no longer reported. Rows are capped at the height: band 144, i = 7, height 1080
            // gives min(1080, 1152) = 1080.
            ok = ok && reply;
            std::free(reply);
            if (ok) arrived(d->segment->addr, bytesPerLine, std::min(area.height, int(i + 1) * band));
        }
        return ok;
    }

    // The fallback uses one request for the whole area. The malloc'd reply is kept in State as the
    // pixel buffer.
    xcb_generic_error_t* error = nullptr;
    d->image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, d->screen->root, int16_t(area.x),
                                          int16_t(area.y), uint16_t(area.width), uint16_t(area.height), ~0u),
                            &error);
    std::free(error);
    // A reply shorter than the expected rows × bytesPerLine would let the callback read past it,
    // so it is refused.
    if (!d->image || size_t(xcb_get_image_data_length(d->image)) < bytes) {
        d->release();
        return false;
    }
    arrived(xcb_get_image_data(d->image), bytesPerLine, area.height);
    return true;
}

} // namespace platform
