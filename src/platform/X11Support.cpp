/*
 * Works out which xcb connection and screen to use and runs small blocking queries on them.
 * connection() and screen() prefer the Qt application's X11 interface and otherwise use a
 * connection kept in a function-local static, which openOwnConnection() opens and
 * closeOwnConnection() drops. Each query helper makes one or more requests and waits through
 * reply(), which swallows error replies. When there is no connection or the server answers with an
 * error, a helper returns kNoWindow, kNoAtom, nullopt, false, 0 or an empty list. atom() keeps
 * interned names per connection, guarded by a mutex.
 */
#include "platform/X11Support.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <xcb/xcb_keysyms.h>

namespace platform::x11 {

namespace {

// A connection of our own for programs that run without a Qt GUI application.
struct OwnConnection {
    xcb_connection_t* connection = nullptr;
    int screenNumber = 0;
};

// One instance for the whole process, made on first use.
OwnConnection& ownConnection() {
    static OwnConnection own;
    return own;
}

// Walks the setup's screen list and counts `number` down: for 1 the second screen is returned, and
// a number past the end gives nullptr.
xcb_screen_t* screenOf(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem; --number, xcb_screen_next(&it)) {
        if (number == 0) return it.data;
    }
    return nullptr;
}

} // namespace

xcb_connection_t* connection() {
    // qGuiApp is null without a QGuiApplication, and the interface is null when Qt runs on a
    // platform other than xcb.
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (app) return app->connection();
    return ownConnection().connection;
}

xcb_screen_t* screen() {
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!app) {
        const OwnConnection& own = ownConnection();
        return own.connection ? screenOf(own.connection, own.screenNumber) : nullptr;
    }
    if (!app->connection()) return nullptr;
    // With no Xlib display from Qt, screen 0 is used.
    return screenOf(app->connection(), app->display() ? DefaultScreen(app->display()) : 0);
}

bool openOwnConnection() {
    OwnConnection& own = ownConnection();
    // A second call keeps the open connection.
    if (own.connection) return true;
    int number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &number);
    // xcb_connect can hand back a connection in an error state, which still has to be
    // disconnected.
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    own.connection = c;
    own.screenNumber = number;
    return true;
}

bool displayAnswers() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool answers = c && !xcb_connection_has_error(c);
    if (c) xcb_disconnect(c);
    return answers;
}

void closeOwnConnection() {
    OwnConnection& own = ownConnection();
    if (own.connection) xcb_disconnect(own.connection);
    // Clears the screen number as well, so a later open starts over.
    own = {};
}

bool hasOwnConnection() {
    return ownConnection().connection != nullptr;
}

xcb_window_t rootWindow() {
    xcb_screen_t* s = screen();
    return s ? s->root : kNoWindow;
}

xcb_atom_t atom(const char* name) {
    // Atoms belong to the server; the cache is dropped when the application changes connection.
    static QMutex mutex;
    static QHash<QByteArray, xcb_atom_t> cache;
    static xcb_connection_t* cachedFor = nullptr;
    xcb_connection_t* c = connection();
    if (!c) return kNoAtom;
    QMutexLocker lock(&mutex);
    if (cachedFor != c) {
        cache.clear();
        cachedFor = c;
    }
    const QByteArray key(name);
    // A cache hit needs no round trip.
    if (auto it = cache.constFind(key); it != cache.cend()) return *it;
    // only_if_exists is false, so the server creates the atom when the name is new.
    auto interned = reply(xcb_intern_atom_reply, c, xcb_intern_atom(c, false, key.size(), key.constData()));
    const xcb_atom_t result = interned ? interned->atom : kNoAtom;
    // Failures are not cached and are asked for again on the next call.
    if (result != kNoAtom) cache.insert(key, result);
    return result;
}

std::optional<QVector<quint32>> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_connection_t* c = connection();
    if (!c || property == kNoAtom) return std::nullopt;
    auto value =
        reply(xcb_get_property_reply, c, xcb_get_property(c, false, window, property, type, 0, 1024));
    // A window without the property answers with type None, which differs from `type`, so it gives
    // nullopt like 8- and 16-bit formats do.
    if (!value || value->type != type || value->format != 32) return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(value.get()));
    // The value length is in bytes: 16 bytes give 4 values.
    const int count = xcb_get_property_value_length(value.get()) / 4;
    return QVector<quint32>(values, values + count);
}

xcb_window_t parentOf(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c) return kNoWindow;
    auto tree = reply(xcb_query_tree_reply, c, xcb_query_tree(c, window));
    // The root's parent is None, so the root also gives kNoWindow.
    return tree ? tree->parent : kNoWindow;
}

xcb_window_t topLevelAncestor(xcb_window_t window) {
    const xcb_window_t root = rootWindow();
    // Window trees are shallow; the bound only guards against a tree changing under us.
    for (int depth = 0; depth < 64 && window != kNoWindow && window != root; ++depth) {
        const xcb_window_t parent = parentOf(window);
        // When the root itself is passed in, the loop never runs; a window that goes away makes
        // parentOf return kNoWindow, which ends the loop; both give kNoWindow.
        if (parent == root) return window;
        window = parent;
    }
    return kNoWindow;
}

std::optional<QRect> outerRect(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    auto geometry = reply(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
    if (!geometry) return std::nullopt;
    auto origin =
        reply(xcb_translate_coordinates_reply, c, xcb_translate_coordinates(c, window, rootWindow(), 0, 0));
    if (!origin) return std::nullopt;
    const int border = geometry->border_width;
    // The translated point is the inside origin, so the border is taken off: origin (100, 50),
    // border 2 and 640×480 give (98, 48) with size 644×484.
    return QRect(origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

bool isViewable(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c || window == kNoWindow) return false;
    auto attributes = reply(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, window));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_keycode_t> keycodesFor(xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> result;
    xcb_connection_t* c = connection();
    if (!c) return result;
    // Building the keysym table asks the server for the keyboard mapping on every call.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols) return result;
    // The array ends with XCB_NO_SYMBOL and is malloc'ed; null means no key produces the keysym.
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        for (xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code)
            result.push_back(*code);
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    return result;
}

quint16 numLockMask() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    const std::vector<xcb_keycode_t> numLock = keycodesFor(XK_Num_Lock);
    auto mapping = reply(xcb_get_modifier_mapping_reply, c, xcb_get_modifier_mapping(c));
    if (!mapping || numLock.empty()) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // Zero fills the unused slots of each modifier row.
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code != 0 && std::find(numLock.begin(), numLock.end(), code) != numLock.end())
                return quint16(1u << modifier);
        }
    }
    return 0;
}

bool windowManagerRunning() {
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = property32(rootWindow(), check, XCB_ATOM_WINDOW);
    if (!onRoot || onRoot->isEmpty() || onRoot->first() == kNoWindow) return false;
    // A window manager that died leaves the root property behind; its check window is gone then.
    const auto onChild = property32(onRoot->first(), check, XCB_ATOM_WINDOW);
    return onChild && !onChild->isEmpty() && onChild->first() == onRoot->first();
}

} // namespace platform::x11
