#pragma once

#include "workspace/LoadProgress.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace workspace {

// Decodes a JPEG file's bytes into a Format_RGB32 image, scanline by scanline, reporting progress
// (Starting, Running with rising percentages, Ending, also when decoding fails). Progressive files
// report during their long first phase as well. Damaged, truncated or oversized data gives a null
// image and a reason in `error`; nothing is allocated before the size is known to fit.
QImage decodeJpeg(const QByteArray& data, const LoadProgress& progress = {}, QString* error = nullptr);

// The largest side a JPEG picture can have.
constexpr int kJpegMaxSide = 65500;

} // namespace workspace
