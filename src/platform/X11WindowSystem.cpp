#include "platform/X11WindowSystem.h"

#include "platform/AppWindows.h"
#include "platform/X11EscapeWait.h"
#include "platform/X11Support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <vector>

namespace platform {

namespace {

// The server unmaps at once and a window manager takes its frame away within a few milliseconds;
// the bound only matters when something is badly stuck.
constexpr int kUnmapTimeoutMs = 1000;
// Time for the programs beneath to repaint the places our windows have left.
constexpr int kRepaintSettleMs = 150;
// Window trees are shallow; the bound only guards against a tree changing under us.
constexpr int kMaxTreeDepth = 64;

// The frame rectangle of a client window that a window manager reported active.
std::optional<QRect> clientFrame(xcb_window_t client) {
    const std::optional<QRect> inner = x11::outerRect(client);
    const xcb_window_t topLevel = x11::topLevelAncestor(client);
    if (!inner || !x11::isViewable(topLevel)) return std::nullopt;
    const auto extents = x11::property32(client, x11::atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents && extents->size() >= 4) {
        const int left = (*extents)[0], right = (*extents)[1], top = (*extents)[2], bottom = (*extents)[3];
        return inner->adjusted(-left, -top, right, bottom);
    }
    return x11::outerRect(topLevel);
}

// The viewable InputOutput child of `parent` whose outer rectangle holds `pos`, topmost first.
// `origin` is the parent's inside origin in root coordinates.
struct ChildHit {
    xcb_window_t window = x11::kNoWindow;
    QRect rect;
    int border = 0;
    bool overrideRedirect = false;
};

ChildHit childAt(xcb_connection_t* c, xcb_window_t parent, QPoint origin, QPoint pos) {
    auto tree = x11::reply(xcb_query_tree_reply, c, xcb_query_tree(c, parent));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Ask for every child at once; one round trip per level instead of one per child.
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies(count);
    std::vector<xcb_get_geometry_cookie_t> geometryCookies(count);
    for (int i = 0; i < count; ++i) {
        attributeCookies[i] = xcb_get_window_attributes(c, children[i]);
        geometryCookies[i] = xcb_get_geometry(c, children[i]);
    }
    ChildHit hit;
    // Children come bottom to top; the last one holding the point is the one seen there.
    for (int i = 0; i < count; ++i) {
        auto attributes = x11::reply(xcb_get_window_attributes_reply, c, attributeCookies[i]);
        auto geometry = x11::reply(xcb_get_geometry_reply, c, geometryCookies[i]);
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const int border = geometry->border_width;
        const QRect rect(origin.x() + geometry->x, origin.y() + geometry->y, geometry->width + 2 * border,
                         geometry->height + 2 * border);
        if (rect.contains(pos)) hit = {children[i], rect, border, bool(attributes->override_redirect)};
    }
    return hit;
}

// An X window of a widget, and the window-manager frame around it (if any), as they were before hiding.
struct ShownWindow {
    xcb_window_t client = x11::kNoWindow;
    xcb_window_t frame = x11::kNoWindow;
};

bool stillOnScreen(const std::vector<ShownWindow>& windows) {
    for (const ShownWindow& w : windows) {
        if (x11::isViewable(w.client) || (w.frame != x11::kNoWindow && x11::isViewable(w.frame))) return true;
    }
    return false;
}

} // namespace

std::optional<QRect> X11WindowSystem::activeWindowFrame() {
    xcb_connection_t* c = x11::connection();
    const xcb_window_t root = x11::rootWindow();
    if (!c || root == x11::kNoWindow) return std::nullopt;
    if (x11::windowManagerRunning()) {
        const auto active = x11::property32(root, x11::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (active) {
            if (active->isEmpty() || active->first() == x11::kNoWindow || active->first() == root)
                return std::nullopt;
            return clientFrame(active->first());
        }
    }
    // No window manager (or one without the hint): the top-level window holding the input focus.
    auto focus = x11::reply(xcb_get_input_focus_reply, c, xcb_get_input_focus(c));
    if (!focus || focus->focus == x11::kNoWindow || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == root)
        return std::nullopt;
    const xcb_window_t topLevel = x11::topLevelAncestor(focus->focus);
    if (!x11::isViewable(topLevel)) return std::nullopt;
    return x11::outerRect(topLevel);
}

std::optional<QRect> X11WindowSystem::windowRectAt(QPoint screenPos) {
    xcb_connection_t* c = x11::connection();
    xcb_screen_t* s = x11::screen();
    if (!c || !s || !QRect(0, 0, s->width_in_pixels, s->height_in_pixels).contains(screenPos))
        return std::nullopt;

    std::vector<ChildHit> path;
    xcb_window_t parent = s->root;
    QPoint origin(0, 0);
    for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
        const ChildHit hit = childAt(c, parent, origin, screenPos);
        if (hit.window == x11::kNoWindow) break;
        path.push_back(hit);
        parent = hit.window;
        origin = hit.rect.topLeft() + QPoint(hit.border, hit.border);
    }
    if (path.empty()) return std::nullopt;

    // Inside a client window the innermost window is the answer. On a window manager's decoration
    // (title bar, border) the answer is the whole frame, as the decoration belongs to the window.
    std::vector<xcb_get_property_cookie_t> cookies;
    const xcb_atom_t wmState = x11::atom("WM_STATE");
    for (const ChildHit& hit : path)
        cookies.push_back(xcb_get_property(c, false, hit.window, wmState, wmState, 0, 2));
    bool insideClient = false;
    for (const auto& cookie : cookies) {
        auto value = x11::reply(xcb_get_property_reply, c, cookie);
        insideClient = insideClient || (value && value->type == wmState);
    }
    if (!insideClient && !path.front().overrideRedirect && x11::windowManagerRunning())
        return path.front().rect;
    return path.back().rect;
}

std::optional<quint64> X11WindowSystem::topLevelWindowAt(QPoint screenPos) {
    xcb_connection_t* c = x11::connection();
    xcb_screen_t* s = x11::screen();
    if (!c || !s) return std::nullopt;
    const ChildHit hit = childAt(c, s->root, QPoint(0, 0), screenPos);
    if (hit.window == x11::kNoWindow) return std::nullopt;
    return hit.window;
}

std::optional<QRect> X11WindowSystem::topLevelWindowRect(quint64 window) {
    const auto id = xcb_window_t(window);
    if (id == x11::kNoWindow || !x11::isViewable(id)) return std::nullopt;
    return x11::outerRect(id);
}

QPoint X11WindowSystem::pointerPos() {
    xcb_connection_t* c = x11::connection();
    if (!c) return {};
    auto pointer = x11::reply(xcb_query_pointer_reply, c, xcb_query_pointer(c, x11::rootWindow()));
    return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
}

QList<QWidget*> X11WindowSystem::hideApplication() {
    const QList<QWidget*> windows = appwindows::shownTopLevels();
    std::vector<ShownWindow> shown;
    for (QWidget* w : windows) {
        const auto client = xcb_window_t(w->internalWinId());
        if (client == x11::kNoWindow) continue;
        const xcb_window_t topLevel = x11::topLevelAncestor(client);
        shown.push_back({client, topLevel != client ? topLevel : x11::kNoWindow});
    }
    appwindows::hide(windows);
    if (xcb_connection_t* c = x11::connection()) xcb_flush(c);

    // The window manager takes a frame away only after it has seen the unmap, so the frames are
    // watched too; the event loop keeps running meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (stillOnScreen(shown) && waited.elapsed() < kUnmapTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(2);
    }
    appwindows::processEventsFor(kRepaintSettleMs);
    return windows;
}

void X11WindowSystem::restoreApplication(const QList<QWidget*>& windows) {
    appwindows::restore(windows);
}

bool X11WindowSystem::waitUnlessEscape(int ms) {
    return x11::waitUnlessEscape(ms);
}

} // namespace platform
