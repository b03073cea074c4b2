/*
 * Runs one automatic scrolling capture from the command line. It makes sure a Qt application
 * exists on the X11 platform and checks that scroll input works. It then finds the window, either
 * by the id in the options or by a pointer click, and hands the window's on-screen rectangle to a
 * ScrollSession. Every early exit puts a reason in `why` and returns a null picture.
 */
#include "cli/ScrollCommand.h"

#include "capture/scroll/ScrollSession.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <memory>

namespace cli {

QImage captureScrolling(int& argc, char** argv, const CaptureOptions& options, QString* why) {
    // This runs before any QGuiApplication is created here, because Qt picks its platform plugin
    // when the application object is constructed.
    platform::preferX11OnWaylandDesktops();
    std::unique_ptr<QGuiApplication> application;
    // An application that already exists is reused; one made here is destroyed when the function
    // returns.
    if (!qGuiApp) application = std::make_unique<QGuiApplication>(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        *why =
            QStringLiteral("스크롤캡쳐는 X11 프로그램의 창에서만 됩니다 (이 데스크톱에서는 X 서버에 닿을 수 "
                           "없습니다)");
        return {};
    }
    const auto input = platform::createScrollInput();
    if (!input->available()) {
        *why = input->whyUnavailable();
        return {};
    }
    std::optional<QRect> area;
    if (options.windowId != 0) {
        area = input->windowArea(options.windowId);
        if (!area) {
            *why = QStringLiteral("창 0x%1이(가) 없거나 화면에 보이지 않습니다").arg(options.windowId, 0, 16);
            return {};
        }
    } else {
        const auto picker = platform::createPointerPicker();
        const platform::PickResult picked = picker->pick({});
        if (picked.outcome != platform::PickResult::Outcome::Picked) {
            *why = QStringLiteral("캡쳐를 취소했습니다");
            return {};
        }
        area = platform::windowSystem().windowRectAt(picked.pos);
        if (!area) {
            *why = QStringLiteral("클릭한 곳에 창이 없습니다");
            return {};
        }
    }
    if (platform::waylandDesktop()) {
        *why = QStringLiteral("Wayland 데스크톱에서는 스크롤캡쳐가 아직 되지 않습니다");
        return {};
    }
    capture::scroll::ScrollSession session(platform::screenGrabber(), *input);
    // The window's rectangle is clipped to the grabber's screen rectangle, so only the visible
    // part of a window that sits partly off screen is captured.
    const auto result = session.run(area->intersected(platform::screenGrabber().screenRect()), {});
    *why = result.message;
    return result.picture;
}

} // namespace cli
