#include "platform/Platform.h"

#include "platform/NullPlatform.h"
#include "platform/X11CursorImage.h"
#include "platform/X11GlobalHotkeys.h"
#include "platform/X11PointerPicker.h"
#include "platform/X11ScreenGrabber.h"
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

} // namespace

ScreenGrabber& screenGrabber() {
    Implementations& impl = implementations();
    if (!impl.grabber) {
        registerDrop();
        if (onX11()) {
            auto grabber = std::make_unique<X11ScreenGrabber>();
            // A process of its own grabs once: a fresh shared segment costs more in page faults
            // than GetImage's copy.
            if (!qGuiApp) grabber->setUseSharedMemory(false);
            impl.grabber = std::move(grabber);
        } else
            impl.grabber = std::make_unique<NullScreenGrabber>();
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
    if (onX11()) return std::make_unique<X11PointerPicker>();
    return std::make_unique<NullPointerPicker>();
}

std::unique_ptr<GlobalHotkeys> createGlobalHotkeys() {
    if (onX11()) return std::make_unique<X11GlobalHotkeys>();
    return std::make_unique<NullGlobalHotkeys>();
}

std::optional<CursorImage> cursorImage() {
    return onX11() ? x11CursorImage() : std::nullopt;
}

} // namespace platform
