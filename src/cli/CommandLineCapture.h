#pragma once

#include "cli/CaptureOptions.h"

#include <QImage>
#include <optional>

namespace cli {

// The area and picked-window captures need the program's overlays and so a full GUI application;
// the program that has them hands this in. It owns creating that application. Nothing: the user
// left the overlay; a null image: the capture failed.
using InteractiveGrab = std::optional<QImage> (*)(int& argc, char** argv, CaptureOptions::Mode mode);

// Runs the command-line path (capture, help, version) and returns the exit status. Without
// `interactive`, area and pick captures are handed to the full program (see fullProgramPath()).
int runCommandLine(int& argc, char** argv, InteractiveGrab interactive);

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

} // namespace cli
