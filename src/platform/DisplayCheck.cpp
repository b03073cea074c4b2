#include "platform/DisplayCheck.h"

#include "platform/X11Support.h"

namespace platform {

QString displayProblem() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith(QLatin1String("xcb"))) return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        // Without a choice of its own Qt takes a Wayland desktop natively.
        if (chosen.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
        return QStringLiteral("X 디스플레이에 연결할 수 없습니다 (DISPLAY가 설정되어 있지 않습니다)");
    }
    if (!x11::displayAnswers())
        return QStringLiteral("X 디스플레이 '%1'에 연결할 수 없습니다 (DISPLAY를 확인하십시오)").arg(display);
    return {};
}

} // namespace platform
