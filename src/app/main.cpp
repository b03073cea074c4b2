#include "app/StartUp.h"
#include "app/TFormMain.h"
#include "cli/CaptureOptions.h"
#include "cli/CommandLineCapture.h"
#include "cli/InteractiveGrab.h"
#include "core/AppPaths.h"

#include <QApplication>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (cli::isCommandLineCall(arguments)) return cli::runCommandLine(argc, argv, &cli::grabInteractively);

    // The web engine refuses to start as root unless its sandbox is off.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS") &&
        qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pixora"));
    core::AppPaths::initialize(QApplication::arguments());

    std::unique_ptr<app::TFormMain> main = app::startUp(application);
    main->show();
    return QApplication::exec();
}
