// pixora-cli: the whole command line of the `pixora` command (capture, help, version, the clipboard
// keeper) without loading the window program; the window and the overlay captures are handed to
// pixora-gui.
#include "cli/CaptureOptions.h"
#include "cli/CommandLineCapture.h"
#include "cli/FullProgram.h"
#include "core/plain/ProcessStart.h"

int main(int argc, char** argv) {
    core::prepareProcess();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!cli::isCommandLineCall(arguments)) return cli::runFullProgram(argc, argv);
    return cli::runCommandLine(argc, argv, nullptr);
}
