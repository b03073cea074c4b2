#pragma once

#include <optional>
#include <string>

namespace cli {

// The commonest command, `pixora --capture screen --output FILE|-` (with --delay and --quality), done
// without Qt so that it starts as quickly as a small C program: X root grab, encoders, checked write.
// Everything else, and every case this path is not sure of (a usage error, a Wayland desktop, an
// unusual screen), goes to the full command-line program, which gives the messages.
struct QuickRequest {
    int delayMs = 0;
    int quality = 90;
    bool jpeg = false;
    bool toStdout = false;
    std::string output; // absolute, unless toStdout
};

// The request when the arguments (argv[0] is the program) are exactly such a command.
std::optional<QuickRequest> quickRequest(int argc, char** argv);

// Runs the capture and returns the exit status; nothing when the full program has to do it (nothing
// was captured or written then, and no time waited).
std::optional<int> runQuickCapture(const QuickRequest& request);

} // namespace cli
