#pragma once

#include "output/plain/JpegRows.h"

#include <QByteArray>
#include <QImage>

namespace output {

// Pictures are written as 24-bit colour JPEG, quality 90, baseline, 4:2:0 chroma subsampling: the
// encoder settings every JPEG the program writes shares.
constexpr int kJpegQuality = 90;

// Encodes `image` straight from its 32-bit pixels (other formats are converted first). Safe to call
// from any thread. Returns an empty array when the picture cannot be encoded (empty, or a side
// longer than kJpegMaxSide).
QByteArray encodeJpeg(const QImage& image, int quality = kJpegQuality);

// The same picture on `threads` threads (0: every core): bands of whole MCU rows are encoded at once
// and joined as restart intervals. Decodes to the same pixels as encodeJpeg; the file differs only
// in its restart markers.
QByteArray encodeJpegParallel(const QImage& image, int quality = kJpegQuality, int threads = 0);

} // namespace output
