#include "platform/Platform.h"

#include "platform/FallbackScreenGrabber.h"
#include "platform/NullPlatform.h"
#include "platform/OverlayPointerPicker.h"
#include "platform/PortalGlobalHotkeys.h"
#include "platform/WaylandGlobalHotkeys.h"
#include "platform/WaylandScreenGrabber.h"
#include "platform/X11CursorImage.h"
#include "platform/X11GlobalHotkeys.h"
#include "platform/X11PointerPicker.h"
#include "platform/X11ScreenGrabber.h"
#include "platform/X11ScrollInput.h"
#include "platform/X11Support.h"
#include "platform/X11WindowSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace platform {

namespace {

bool onX11() {
    if (!qGuiApp) return x11::hasOwnConnection();
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

struct Implementations {
    std::unique_ptr<ScreenGrabber> grabber;
    std::unique_ptr<WindowSystem> windows;
};

Implementations& implementations() {
    static Implementations instances;
    return instances;
}

bool dropRegistered = false;

// The implementations hold on to Qt's X connection; they go with the application that owns it,
// while that connection is still open, and a later application gets fresh ones.
void dropImplementations() {
    implementations() = {};
    dropRegistered = false;
}

void registerDrop() {
    if (!dropRegistered && QCoreApplication::instance()) {
        dropRegistered = true;
        qAddPostRoutine(dropImplementations);
    }
}

// Where the screen's pixels come from, decided once: the X11 root window on an X11 desktop; the
// desktop portal on a Wayland desktop, whether the program runs through its X11 compatibility server
// or natively. An X server in a Wayland session that does not show itself as the compatibility
// server is read as X11 first, with the portal behind it for the black pictures such a server gives.
std::unique_ptr<ScreenGrabber> chooseGrabber() {
    if (onX11()) {
        if (onXWayland()) return std::make_unique<WaylandScreenGrabber>();
        if (waylandSession())
            return std::make_unique<FallbackScreenGrabber>(std::make_unique<X11ScreenGrabber>(),
                                                           std::make_unique<WaylandScreenGrabber>());
        auto grabber = std::make_unique<X11ScreenGrabber>();
        // A process of its own grabs once: a fresh shared segment costs more in page faults
        // than GetImage's copy.
        if (!qGuiApp) grabber->setUseSharedMemory(false);
        return grabber;
    }
    if (qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandScreenGrabber>();
    return std::make_unique<NullScreenGrabber>();
}

} // namespace

void preferX11OnWaylandDesktops() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool waylandDesktop() {
    return onXWayland() || (qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
}

ScreenGrabber& screenGrabber() {
    Implementations& impl = implementations();
    if (!impl.grabber) {
        registerDrop();
        impl.grabber = chooseGrabber();
    }
    return *impl.grabber;
}

WindowSystem& windowSystem() {
    Implementations& impl = implementations();
    if (!impl.windows) {
        registerDrop();
        if (onX11())
            impl.windows = std::make_unique<X11WindowSystem>();
        else
            impl.windows = std::make_unique<NullWindowSystem>();
    }
    return *impl.windows;
}

bool connectWithoutGuiApplication() {
    return !qGuiApp && x11::openOwnConnection();
}

std::unique_ptr<PointerPicker> createPointerPicker() {
    // A pointer grab of the compatibility server sees no clicks over the desktop's own windows.
    if (waylandDesktop()) return std::make_unique<OverlayPointerPicker>();
    if (onX11()) return std::make_unique<X11PointerPicker>();
    return std::make_unique<NullPointerPicker>();
}

std::unique_ptr<GlobalHotkeys> createGlobalHotkeys() {
    if (waylandDesktop()) {
        // Only a desktop that binds keys for its programs can tell this one about a key pressed elsewhere.
        if (PortalGlobalHotkeys::available()) return std::make_unique<PortalGlobalHotkeys>();
        return std::make_unique<WaylandGlobalHotkeys>();
    }
    if (onX11()) return std::make_unique<X11GlobalHotkeys>();
    return std::make_unique<NullGlobalHotkeys>();
}

namespace {

class NullScrollInput final : public ScrollInput {
public:
    bool available() const override { return false; }
    QString whyUnavailable() const override {
        return QStringLiteral("이 데스크톱에서는 다른 프로그램을 스크롤할 수 없습니다.");
    }
    void movePointer(QPoint) override {}
    QPoint pointerPos() override { return {}; }
    void wheel(int) override {}
    bool stopRequested(bool) override { return false; }
    std::optional<QRect> windowArea(quint64) override { return std::nullopt; }
};

} // namespace

std::unique_ptr<ScrollInput> createScrollInput() {
    if (onX11()) return std::make_unique<X11ScrollInput>();
    return std::make_unique<NullScrollInput>();
}

std::optional<CursorImage> cursorImage() {
    return onX11() ? x11CursorImage() : std::nullopt;
}

} // namespace platform
