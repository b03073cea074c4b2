/*
 * Lets the user pick a screen point by clicking anywhere on the desktop. pick() builds an X cursor
 * from a monochrome shape and mask, grabs the pointer (and the keyboard, if it can) on the root
 * window with retries, and runs a nested event loop. The loop ends when the native event filter
 * sees a non-wheel button release or Esc. finish() keeps only the first outcome and quits the
 * loop, and cancel() goes through it. running_ prevents nested picks. Afterwards the grabs, the
 * cursor and the filter are removed in turn.
 */
#include "platform/X11PointerPicker.h"

#include "platform/X11Support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <X11/keysym.h>

namespace platform {

namespace {

// Another program may hold the pointer for a moment (a menu closing, a drag ending).
constexpr int kGrabRetryMs = 1000;
// With a 20 ms step, a 1000 ms budget gives about 50 attempts.
constexpr int kGrabRetryStepMs = 20;
// X reports wheel steps as presses and releases of these buttons.
constexpr int kFirstWheelButton = 4;
constexpr int kLastWheelButton = 7;

// Buttons 4 to 7 (the wheel) and any unknown button map to NoButton. X button 12 becomes
// ExtraButton3 shifted by 2, which is ExtraButton5.
Qt::MouseButton qtButton(int xButton) {
    switch (xButton) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    case 8:
        return Qt::BackButton;
    case 9:
        return Qt::ForwardButton;
    default:
        // Further buttons follow Qt's numbering of extra buttons: X button 10 is Qt's ExtraButton3.
        return xButton > 9 && xButton <= 31 ? Qt::MouseButton(Qt::ExtraButton3 << (xButton - 10))
                                            : Qt::NoButton;
    }
}

// A pixel must be at least half opaque to count, so transparent pixels never become 1 bits.
bool isDark(QRgb pixel) {
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

// A depth-1 pixmap holding the dark pixels of `image` as 1 bits, in the server's bitmap layout.
xcb_pixmap_t bitmapFrom(xcb_connection_t* c, xcb_window_t root, const QImage& image) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int pad = setup->bitmap_format_scanline_pad;
    const int unitBytes = setup->bitmap_format_scanline_unit / 8;
    const bool lsbBits = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // The width is rounded up to the server's scanline pad in bits, then converted to bytes. For
    // example, width 17 with pad 32 gives 32 bits, which is 4 bytes.
    const int stride = (image.width() + pad - 1) / pad * pad / 8;
    QByteArray bits(stride * image.height(), '\0');
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<uchar*>(bits.data()) + y * stride;
        const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // For x = 10 this sets byte 1: bit 2 (value 4) when the order is LSB-first, or 0x20
            // when it is MSB-first.
            if (isDark(pixels[x])) row[x / 8] |= lsbBits ? uchar(1u << (x % 8)) : uchar(0x80u >> (x % 8));
        }
    }
    // Bytes within a scanline unit follow the image byte order; with both orders alike (the usual
    // case) the bytes are already in place.
    const bool lsbBytes = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (unitBytes > 1 && lsbBytes != lsbBits) {
        for (int i = 0; i + unitBytes <= bits.size(); i += unitBytes)
            std::reverse(bits.begin() + i, bits.begin() + i + unitBytes);
    }

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // The pixmap has depth 1; root only selects the screen it belongs to.
    xcb_create_pixmap(c, 1, pixmap, root, image.width(), image.height());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // XY bitmaps paint 1 bits in the foreground and 0 bits in the background; a new GC has them the
    // other way round (foreground 0, background 1).
    const uint32_t colours[] = {1, 0};
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, colours);
    xcb_put_image(c, XCB_IMAGE_FORMAT_XY_BITMAP, pixmap, gc, image.width(), image.height(), 0, 0, 0, 1,
                  bits.size(), reinterpret_cast<const uint8_t*>(bits.constData()));
    // The GC is needed only for the put. The returned pixmap belongs to the caller, who must free
    // it.
    xcb_free_gc(c, gc);
    return pixmap;
}

xcb_cursor_t createCursor(xcb_connection_t* c, xcb_window_t root, const MonoCursor& cursor) {
    // With a null or mismatched image, pick() grabs without a cursor of its own.
    if (cursor.shape.isNull() || cursor.shape.size() != cursor.mask.size()) return XCB_CURSOR_NONE;
    const xcb_pixmap_t shape = bitmapFrom(c, root, cursor.shape);
    const xcb_pixmap_t mask = bitmapFrom(c, root, cursor.mask);
    // The server refuses a hotspot outside the shape, so it is clamped. For example, (40, 5) on a
    // 32×32 shape becomes (31, 5).
    const QPoint hot(qBound(0, cursor.hotspot.x(), cursor.shape.width() - 1),
                     qBound(0, cursor.hotspot.y(), cursor.shape.height() - 1));
    const xcb_cursor_t id = xcb_generate_id(c);
    // Shape bits 1 take the foreground colour (black), 0 the background (white).
    xcb_create_cursor(c, id, shape, mask, 0, 0, 0, 0xffff, 0xffff, 0xffff, hot.x(), hot.y());
    // The server keeps what the cursor needs, so the pixmaps can go at once.
    xcb_free_pixmap(c, shape);
    xcb_free_pixmap(c, mask);
    return id;
}

// Repeats a grab while another client holds the device; true once it is ours.
template <typename Attempt> bool grabWithRetry(Attempt attempt) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int status = attempt();
        if (status == XCB_GRAB_STATUS_SUCCESS) return true;
        // Any other status, including the -1 pick() uses for a missing reply, ends the attempts at
        // once.
        const bool busy = status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN;
        if (!busy || waited.elapsed() >= kGrabRetryMs) return false;
        // User input is excluded from processing, but other events, including the native ones this
        // picker filters, keep flowing while it waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kGrabRetryStepMs);
    }
}

} // namespace

PickResult X11PointerPicker::pick(const MonoCursor& cursor) {
    xcb_connection_t* c = x11::connection();
    const xcb_window_t root = x11::rootWindow();
    // A second call while a pick is running gets an empty PickResult.
    if (!c || root == x11::kNoWindow || running_) return {};
    running_ = true;

    // Esc keycodes are looked up on every pick, so the current keymap applies.
    escapeKeys_ = x11::keycodesFor(XK_Escape);
    done_ = false;
    result_ = {};
    const xcb_cursor_t shape = createCursor(c, root, cursor);
    // The filter is installed before grabbing because grabWithRetry() processes events, and a
    // click delivered there already finishes the pick.
    QCoreApplication::instance()->installNativeEventFilter(this);

    const bool pointer = grabWithRetry([&] {
        // With owner_events false, every event is reported relative to the root window. That is
        // why the filter accepts only events on root. Motion is not requested.
        constexpr uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
        auto reply =
            x11::reply(xcb_grab_pointer_reply, c,
                       xcb_grab_pointer(c, false, root, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                        XCB_WINDOW_NONE, shape, XCB_CURRENT_TIME));
        return reply ? int(reply->status) : -1;
    });
    // Without the keyboard Esc cannot cancel, but a click still picks: no reason to give up.
    const bool keyboard = pointer && grabWithRetry([&] {
                              auto reply =
                                  x11::reply(xcb_grab_keyboard_reply, c,
                                             xcb_grab_keyboard(c, false, root, XCB_CURRENT_TIME,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                              return reply ? int(reply->status) : -1;
                          });

    // done_ may already be set during the retries; without this check, exec() would wait for an
    // event that has already passed.
    if (pointer && !done_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }

    // The grabs are released before the cursor they use is freed. The flush sends these requests
    // without waiting for later traffic.
    if (keyboard) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    if (pointer) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (shape != XCB_CURSOR_NONE) xcb_free_cursor(c, shape);
    xcb_flush(c);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    running_ = false;
    // When the pointer grab failed, the result is empty even if an outcome was recorded during the
    // retries.
    return pointer ? result_ : PickResult{};
}

void X11PointerPicker::cancel() {
    finish({PickResult::Outcome::Cancelled, Qt::NoButton, {}});
}

void X11PointerPicker::finish(const PickResult& result) {
    // Only the first outcome sticks. For example, a release that arrives after Esc changes
    // nothing.
    if (done_) return;
    done_ = true;
    result_ = result;
    if (loop_) loop_->quit();
}

bool X11PointerPicker::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t root = x11::rootWindow();
    switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
        // Presses are swallowed so no window handles them; the pick happens on release.
        return reinterpret_cast<const xcb_button_press_event_t*>(event)->event == root;
    case XCB_BUTTON_RELEASE: {
        const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
        if (release->event != root) return false;
        // Wheel steps are consumed but do not pick.
        if (release->detail < kFirstWheelButton || release->detail > kLastWheelButton)
            finish(
                {PickResult::Outcome::Picked, qtButton(release->detail), {release->root_x, release->root_y}});
        return true;
    }
    case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->event != root) return false;
        // Other keys are swallowed too, without cancelling.
        if (std::find(escapeKeys_.begin(), escapeKeys_.end(), key->detail) != escapeKeys_.end()) cancel();
        return true;
    }
    case XCB_KEY_RELEASE:
        return reinterpret_cast<const xcb_key_release_event_t*>(event)->event == root;
    default:
        // Events of other types reach Qt untouched.
        return false;
    }
}

} // namespace platform
