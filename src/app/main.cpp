#include "app/StartUp.h"
#include "app/TFormMain.h"
#include "core/AppPaths.h"
#include "platform/Platform.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The web engine refuses to start as root unless its sandbox is off.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS") &&
        qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::preferX11OnWaylandDesktops();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pixora"));
    core::AppPaths::initialize(QApplication::arguments());

    std::unique_ptr<app::TFormMain> main = app::startUp(application);
    main->show();
    return QApplication::exec();
}
