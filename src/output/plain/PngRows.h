#pragma once

#include "output/plain/PixelRows.h"

#include <vector>

namespace output {

// Encodes `rows` as an 8-bit RGB PNG into `out` (replaced). Rows are filtered and compressed in bands
// on `threads` threads (0: every core) and joined into one zlib stream, so the file is an ordinary
// single-stream PNG. False (and `out` empty) when the picture cannot be encoded (empty, or larger
// than PNG allows). Safe to call from any thread.
bool encodePngRows(const PixelRows& rows, int threads, std::vector<unsigned char>* out);

} // namespace output
