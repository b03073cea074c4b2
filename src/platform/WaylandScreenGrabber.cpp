#include "platform/WaylandScreenGrabber.h"

#include "platform/BlackPicture.h"
#include "platform/X11Support.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Generous: the desktop may first show a permission dialog that waits for the user.
constexpr int kPortalTimeoutMs = 120000;

QString textFor(PortalScreenshot::Status status) {
    switch (status) {
    case PortalScreenshot::Status::Ok:
        return {};
    case PortalScreenshot::Status::Refused:
        return QStringLiteral("앗! 화면 캡쳐가 허락되지 않았습니다.\n"
                              "데스크톱이 묻는 창에서 화면 공유(캡쳐)를 허락한 다음 다시 실행하세요.");
    case PortalScreenshot::Status::Unavailable:
        return QStringLiteral("앗! 이 데스크톱(Wayland)에서는 화면을 읽을 수 없습니다.\n"
                              "xdg-desktop-portal과 데스크톱에 맞는 포털(wlr, gnome, kde)을 설치하세요.");
    case PortalScreenshot::Status::Failed:
        break;
    }
    return QStringLiteral("앗! 데스크톱(Wayland)의 화면 캡쳐 포털이 화면을 주지 않았습니다.\n"
                          "캡쳐를 허락하지 않았거나 포털에 문제가 있습니다. 잠시 후 다시 실행하세요.");
}

// Desktops known to let the user choose a window or an area in their own screenshot dialog.
bool desktopAsksUser() {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    return desktop.contains(QLatin1String("GNOME")) || desktop.contains(QLatin1String("KDE"));
}

// `picture` cut to `rect`; parts of `rect` outside it are black.
QImage cut(const QImage& picture, const QRect& rect) {
    const QRect inside = rect & picture.rect();
    if (inside == rect) return picture.copy(rect);
    QImage result(rect.size(), QImage::Format_RGB32);
    if (result.isNull()) return {};
    result.fill(Qt::black);
    const QPoint at = inside.topLeft() - rect.topLeft();
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(result.scanLine(at.y() + y) + qsizetype(at.x()) * 4,
                    picture.constScanLine(inside.y() + y) + qsizetype(inside.x()) * 4,
                    size_t(inside.width()) * 4);
    return result;
}

// The topmost viewable top-level X window whose outer rectangle is exactly `rect`.
xcb_window_t topLevelWithRect(xcb_connection_t* c, const QRect& rect) {
    auto tree = x11::reply(xcb_query_tree_reply, c, xcb_query_tree(c, x11::rootWindow()));
    if (!tree) return x11::kNoWindow;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        if (!x11::isViewable(children[i])) continue;
        if (x11::outerRect(children[i]) == rect) return children[i];
    }
    return x11::kNoWindow;
}

} // namespace

bool onXWayland() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    // The compatibility server names its outputs after itself.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
    return false;
}

bool waylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

WaylandScreenGrabber::WaylandScreenGrabber()
    : desktopAsksUser_(desktopAsksUser()) {
    PortalScreenshot::wakeUp();
}

QSize WaylandScreenGrabber::screenSize() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->size() * primary->devicePixelRatio() : QSize();
}

QImage WaylandScreenGrabber::grab(const QRect& rect) {
    failureText_.clear();
    if (rect.isEmpty()) return {};
    if (rect != QRect(QPoint(0, 0), screenSize())) {
        QImage own = grabX11Window(rect);
        if (!own.isNull()) {
            lastFromPortal_ = false;
            return own;
        }
    }
    const QImage picture = portalPicture(false);
    return picture.isNull() ? QImage() : cut(picture, rect);
}

QImage WaylandScreenGrabber::grabChosenByUser() {
    failureText_.clear();
    return portalPicture(true);
}

QImage WaylandScreenGrabber::portalPicture(bool interactive) {
    lastFromPortal_ = true;
    PortalScreenshot::Result result = PortalScreenshot::take(interactive, kPortalTimeoutMs);
    // A user who cancels the desktop's own selection has chosen nothing; that is no failure to report.
    if (interactive && result.status == PortalScreenshot::Status::Refused) return {};
    failureText_ = textFor(result.status);
    return result.image;
}

QImage WaylandScreenGrabber::grabX11Window(const QRect& rect) {
    xcb_connection_t* c = x11::connection();
    xcb_screen_t* s = x11::screen();
    if (!c || !s) return {};
    const xcb_window_t window = topLevelWithRect(c, rect);
    if (window == x11::kNoWindow) return {};
    auto geometry = x11::reply(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
    if (!geometry || geometry->depth != 24 || s->root_depth != 24) return {};
    // The border lies outside the window's own pixels; windows of top-level programs have none.
    if (geometry->border_width != 0) return {};
    auto reply = x11::reply(
        xcb_get_image_reply, c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, rect.width(), rect.height(), ~0u));
    const qsizetype bytesPerLine = qsizetype(rect.width()) * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < bytesPerLine * rect.height()) return {};
    QImage image = QImage(xcb_get_image_data(reply.get()), rect.width(), rect.height(), bytesPerLine,
                          QImage::Format_RGB32)
                       .copy();
    // Some windows (GL surfaces, windows not drawn yet) read back black: never a picture.
    return isAllBlack(image) ? QImage() : image;
}

} // namespace platform
