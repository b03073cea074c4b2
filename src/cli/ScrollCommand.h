#pragma once

#include "cli/CaptureOptions.h"

#include <QImage>
#include <QString>

namespace cli {

// `--capture scroll`: scrolls the window `options.windowId` (or the one the user clicks) to its end in
// automatic mode and returns the whole picture. A null picture: nothing was captured (`why` says why).
// A picture with `why` set: the capture ended early (no exact match) and this is the part up to there.
QImage captureScrolling(int& argc, char** argv, const CaptureOptions& options, QString* why);

} // namespace cli
