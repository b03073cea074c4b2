// The `pixora` command: captures from the command line without loading the window program, and
// hands everything else (the main window, the overlay captures) to pixora-gui.
#include "cli/CaptureOptions.h"
#include "cli/CommandLineCapture.h"
#include "cli/FullProgram.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!cli::isCommandLineCall(arguments)) return cli::runFullProgram(argc, argv);
    return cli::runCommandLine(argc, argv, nullptr);
}
