#include "platform/X11EscapeWait.h"

#include "platform/X11Support.h"

#include <QElapsedTimer>
#include <QThread>
#include <QVector>
#include <algorithm>

namespace platform::x11 {

namespace {

constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;
constexpr int kPollMs = 10;

// A connection of its own: Qt's reads its events on another thread and hands them out only when the
// event loop runs, which it must not do here.
struct OwnConnection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~OwnConnection() { xcb_disconnect(c); }
    bool ok() const { return c && !xcb_connection_has_error(c); }
};

void sleepFor(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

bool waitUnlessEscape(int ms) {
    if (ms <= 0) return true;
    QElapsedTimer clock;
    clock.start();
    const std::vector<xcb_keycode_t> keycodes =
        connection() ? keycodesFor(kEscapeKeysym) : std::vector<xcb_keycode_t>{};
    OwnConnection own;
    xcb_screen_t* screen = own.ok() ? xcb_setup_roots_iterator(xcb_get_setup(own.c)).data : nullptr;
    if (keycodes.empty() || !screen) {
        sleepFor(ms);
        return true;
    }
    // Caps Lock and Num Lock are modifiers to the server; each combination is a key of its own.
    QVector<quint16> variants{0, XCB_MOD_MASK_LOCK};
    const quint16 numLock = numLockMask();
    if (numLock != 0 && numLock != XCB_MOD_MASK_LOCK)
        variants << numLock << quint16(numLock | XCB_MOD_MASK_LOCK);
    bool grabbed = true;
    for (xcb_keycode_t code : keycodes) {
        for (quint16 m : variants) {
            xcb_generic_error_t* error =
                xcb_request_check(own.c, xcb_grab_key_checked(own.c, true, screen->root, m, code,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) grabbed = false;
            std::free(error);
        }
    }
    if (!grabbed) {
        // Someone else answers Esc; the grabs of this connection end with it.
        sleepFor(ms - int(clock.elapsed()));
        return true;
    }
    while (clock.elapsed() < ms) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(own.c)) {
            const bool escape =
                (event->response_type & 0x7f) == XCB_KEY_PRESS &&
                std::find(keycodes.begin(), keycodes.end(),
                          reinterpret_cast<xcb_key_press_event_t*>(event)->detail) != keycodes.end();
            std::free(event);
            if (escape) return false;
        }
        if (xcb_connection_has_error(own.c)) {
            sleepFor(ms - int(clock.elapsed()));
            return true;
        }
        sleepFor(std::min<qint64>(kPollMs, ms - clock.elapsed()));
    }
    return true;
}

} // namespace platform::x11
