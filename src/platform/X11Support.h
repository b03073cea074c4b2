#pragma once

// Helpers shared by the X11 implementations. Included only by files of this folder.

#include <QByteArray>
#include <QRect>
#include <QVector>
#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
#include <xcb/xcb.h>

namespace platform::x11 {

// The protocol's None, typed (xcb spells it as enumerators, which mix badly with window ids).
inline constexpr xcb_window_t kNoWindow = 0;
inline constexpr xcb_atom_t kNoAtom = 0;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A reply or error that xcb allocated; freed with free().
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Waits for the reply of `cookie`. An error answer gives an empty reply and is dropped here, so it
// never reaches Qt's event queue (where it would be logged as an unexpected error).
template <typename ReplyFn, typename Cookie> auto reply(ReplyFn replyFn, xcb_connection_t* c, Cookie cookie) {
    using R = std::remove_pointer_t<decltype(replyFn(c, cookie, nullptr))>;
    xcb_generic_error_t* error = nullptr;
    R* r = replyFn(c, cookie, &error);
    std::free(error);
    return Reply<R>(r);
}

// Qt's own connection; without a Qt GUI application the connection opened by openOwnConnection();
// nullptr when there is neither.
xcb_connection_t* connection();

// For programs without a Qt GUI application: opens a connection to $DISPLAY that connection() then
// answers with. False when no X server can be reached.
bool openOwnConnection();
// True when an X server answers at $DISPLAY; connects and disconnects at once.
bool displayAnswers();
void closeOwnConnection();
bool hasOwnConnection();

// The X screen Qt runs on and its root window.
xcb_screen_t* screen();
xcb_window_t rootWindow();

// Interned atom (cached); kNoAtom when interning fails.
xcb_atom_t atom(const char* name);

// The 32-bit values of a property, or nothing when the window lacks it (or is gone).
std::optional<QVector<quint32>> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

// The parent of `window`, or kNoWindow when it is gone.
xcb_window_t parentOf(xcb_window_t window);

// The ancestor of `window` that is a direct child of the root (the window itself when it is one).
// kNoWindow when the window is gone or is the root.
xcb_window_t topLevelAncestor(xcb_window_t window);

// Outer rectangle of `window` (border included) in root coordinates.
std::optional<QRect> outerRect(xcb_window_t window);

// True when the window exists and is viewable (mapped, and all its ancestors too).
bool isViewable(xcb_window_t window);

// Keycodes that produce `keysym` in the current keyboard mapping (several keys may).
std::vector<xcb_keycode_t> keycodesFor(xcb_keysym_t keysym);

// The modifier bit Num Lock sets in event states; 0 when no modifier carries Num Lock.
quint16 numLockMask();

// True when a window manager that follows the extended window-manager hints is running.
bool windowManagerRunning();

} // namespace platform::x11
