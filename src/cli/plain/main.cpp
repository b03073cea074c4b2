// The `pixora` command. The commonest capture runs here without Qt; everything else is handed to
// pixora-cli (the whole command line), which hands the window and the overlays on to pixora-gui.
#include "cli/plain/AnswerDeadline.h"
#include "cli/plain/Programs.h"
#include "cli/plain/QuickCapture.h"
#include "core/plain/ProcessStart.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    core::prepareProcess();
    // The programs this one hands over to see /dev/null there now: only this one can still tell.
    if (core::standardStreamWasClosed(STDOUT_FILENO) && cli::asksForStandardOutput(argc, argv)) {
        std::fprintf(stderr, "pixora: %s\n", cli::messages::standardOutputClosed().c_str());
        return 1;
    }
    if (const std::optional<cli::QuickRequest> request = cli::quickRequest(argc, argv)) {
        if (const std::optional<int> status = cli::runQuickCapture(*request)) return *status;
    }
    for (const char* program : {"pixora-cli", "pixora-gui"}) {
        const std::string path = cli::siblingProgram(program);
        if (!path.empty()) cli::replaceProcess(path, argc, argv);
    }
    std::fprintf(stderr, "pixora: pixora-cli 프로그램을 찾을 수 없습니다\n");
    return 127;
}
