#pragma once

#include "cli/CaptureOptions.h"

#include <QImage>

namespace cli {

// Reads the text of `picture` with the languages of the text settings and prints it on standard output,
// one line per line of text. Returns the exit status.
int printTextOf(const QImage& picture);

// "--text FILE": reads a picture file (any format the image readers know) and prints its text.
int printTextOfFile(const CaptureOptions& options);

} // namespace cli
