/*
 * Arms a SIGALRM timer whose handler prints a message prepared in advance and ends the process, so
 * a display or portal that never answers cannot hang the command. It also reads the PIXORA_TIMEOUT
 * override and scans the arguments for output to standard output.
 */
#include "cli/plain/AnswerDeadline.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace cli {

namespace {

// Written by the signal handler, which may call nothing but write and _exit.
char line[512];
size_t lineSize = 0;

void giveUp(int) {
    (void)!::write(STDERR_FILENO, line, lineSize);
    ::_exit(1);
}

} // namespace

int answerLimitSeconds(int fallbackSeconds) {
    const char* text = std::getenv("PIXORA_TIMEOUT");
    if (!text || !*text) return fallbackSeconds;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    // "30" gives 30. "30s", "0", "4000" or an overflowing number all give the fallback.
    return *end == '\0' && seconds >= 1 && seconds <= 3600 ? int(seconds) : fallbackSeconds;
}

AnswerDeadline::AnswerDeadline(int seconds, const std::string& message) {
    const std::string text = "pixora: " + message + "\n";
    // The message is built here because the handler may not build strings; any text past 512 bytes
    // is cut.
    lineSize = std::min(text.size(), sizeof line);
    std::memcpy(line, text.data(), lineSize);
    struct sigaction action {};
    action.sa_handler = giveUp;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(unsigned(seconds));
}

AnswerDeadline::~AnswerDeadline() {
    ::alarm(0);
}

bool asksForStandardOutput(int argc, char** argv) {
    bool asks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The last --output wins, and a bare --output at the end is ignored.
        if (arg == "--output" && i + 1 < argc)
            asks = std::string_view(argv[++i]) == "-";
        else if (arg.substr(0, 9) == "--output=")
            asks = arg.substr(9) == "-";
    }
    return asks;
}

} // namespace cli
