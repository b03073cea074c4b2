#pragma once

#include <QByteArray>
#include <QImage>

namespace output {

// Encodes `image` as an 8-bit RGB PNG (alpha is dropped, as screen pixels carry none). Rows are
// filtered and compressed in bands on `threads` threads (0: every core) and joined into one zlib
// stream, so the file is an ordinary single-stream PNG. Returns an empty array when the picture
// cannot be encoded (empty, or larger than PNG allows). Safe to call from any thread.
QByteArray encodePng(const QImage& image, int threads = 0);

} // namespace output
