#include "app/StartUp.h"
#include "app/TFormMain.h"
#include "cli/CaptureOptions.h"
#include "cli/CommandLineCapture.h"
#include "cli/InteractiveGrab.h"
#include "cli/RecordCommand.h"
#include "core/AppPaths.h"
#include "core/plain/ProcessStart.h"
#include "platform/DisplayCheck.h"
#include "platform/Platform.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    core::prepareProcess();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (cli::isCommandLineCall(arguments)) {
        cli::setAreaChooser(&cli::chooseAreaInteractively);
        return cli::runCommandLine(argc, argv, &cli::grabInteractively);
    }

    platform::preferX11OnWaylandDesktops();
    if (const QString problem = platform::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "pixora: %s\n", problem.toLocal8Bit().constData());
        return cli::kExitFailed;
    }
    // The web engine (made later, when the guide tab is first shown) shares its graphics contexts with
    // the application, which has to be said before the application object exists. Its sandbox is
    // switched off, when running as root, by the browser wrapper before the first view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pixora"));
    core::AppPaths::initialize(QApplication::arguments());

    std::unique_ptr<app::TFormMain> main = app::startUp(application);
    main->show();
    return QApplication::exec();
}
