#pragma once

#include "cli/CaptureOptions.h"

#include <QImage>
#include <optional>

namespace cli {

// The area and picked-window captures with the program's own overlays, in a GUI application made
// for this one capture (nothing else of the program is shown). Fits InteractiveGrab.
std::optional<QImage> grabInteractively(int& argc, char** argv, CaptureOptions::Mode mode);

} // namespace cli
