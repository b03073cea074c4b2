#include "platform/X11GlobalHotkeys.h"

#include "platform/X11Support.h"

#include <QCoreApplication>
#include <optional>

namespace platform {

namespace {

// Keysyms of the keys that may be grabbed (X11/keysymdef.h values).
std::optional<xcb_keysym_t> keysymFor(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_ScrollLock:
        return 0xff14;
    default:
        return std::nullopt;
    }
}

// Modifiers that make a key a different shortcut; Caps Lock, Num Lock and the mouse buttons do not.
constexpr quint16 kShortcutModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                       XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

// Caps Lock and Num Lock are modifiers to the server: a grab without them misses the key whenever
// either is on, so each combination is grabbed.
QVector<quint16> lockVariants() {
    const quint16 numLock = x11::numLockMask();
    QVector<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0 && numLock != XCB_MOD_MASK_LOCK)
        variants << numLock << quint16(numLock | XCB_MOD_MASK_LOCK);
    return variants;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(QObject* parent)
    : GlobalHotkeys(parent) {}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    release();
}

bool X11GlobalHotkeys::grab(Qt::Key key) {
    xcb_connection_t* c = x11::connection();
    const std::optional<xcb_keysym_t> keysym = keysymFor(key);
    if (!c || !keysym) return false;
    if (grabbedKeys().contains(key)) return true;
    const std::vector<xcb_keycode_t> keycodes = x11::keycodesFor(*keysym);
    if (keycodes.empty()) return false;
    const QVector<quint16> variants = lockVariants();
    const xcb_window_t root = x11::rootWindow();

    // Every keycode that makes the key, in every lock state: a single refusal (BadAccess: another
    // client holds that combination) means the key would not reliably reach us, so all go back.
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t code : keycodes) {
        for (quint16 modifiers : variants)
            cookies.push_back(xcb_grab_key_checked(c, true, root, modifiers, code, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Ungrabbing is harmless for combinations that were refused: it only touches our own grabs.
        for (xcb_keycode_t code : keycodes)
            ungrab(code, variants);
        xcb_flush(c);
        return false;
    }
    for (xcb_keycode_t code : keycodes)
        keys_.insert(code, {key, variants});
    if (!filtering_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
    return true;
}

void X11GlobalHotkeys::ungrab(quint8 keycode, const QVector<quint16>& modifiers) {
    xcb_connection_t* c = x11::connection();
    for (quint16 m : modifiers)
        xcb_ungrab_key(c, keycode, x11::rootWindow(), m);
}

void X11GlobalHotkeys::release() {
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    filtering_ = false;
    xcb_connection_t* c = x11::connection();
    if (c && !keys_.isEmpty()) {
        for (auto it = keys_.cbegin(); it != keys_.cend(); ++it)
            ungrab(it.key(), it->modifiers);
        xcb_flush(c);
    }
    keys_.clear();
    down_.clear();
}

QList<Qt::Key> X11GlobalHotkeys::grabbedKeys() const {
    QList<Qt::Key> result;
    for (const Grabbed& grabbed : keys_) {
        if (!result.contains(grabbed.key)) result.append(grabbed.key);
    }
    return result;
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const auto grabbed = keys_.constFind(key->detail);
    if (key->event != x11::rootWindow() || grabbed == keys_.cend()) return false;
    quint16 locks = 0;
    for (quint16 variant : grabbed->modifiers)
        locks |= variant;
    if (key->state & kShortcutModifiers & ~locks) return false;
    if (type == XCB_KEY_RELEASE) {
        down_.remove(key->detail);
    } else if (!down_.contains(key->detail)) {
        down_.insert(key->detail);
        emit pressed(grabbed->key);
    }
    return true;
}

} // namespace platform
