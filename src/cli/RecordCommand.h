#pragma once

#include "cli/CaptureOptions.h"

#include <QRect>
#include <optional>

namespace cli {

// Shows the area overlay and gives the chosen rectangle (screen coordinates, device pixels);
// nothing when the user left it. Only the window program has it (it needs the overlay's widgets).
using AreaChooser = std::optional<QRect> (*)(int& argc, char** argv);
void setAreaChooser(AreaChooser chooser);
std::optional<QRect> chooseAreaInteractively(int& argc, char** argv);

// `pixora --record screen|area|window ...`: records until --duration has passed or SIGINT/SIGTERM
// arrives, and returns the exit status (0 only for a complete file).
int runRecordCommand(int& argc, char** argv, const CaptureOptions& options);

} // namespace cli
