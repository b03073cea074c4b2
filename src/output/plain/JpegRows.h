#pragma once

#include "output/plain/PixelRows.h"

#include <vector>

namespace output {

// The largest side a JPEG file can describe.
constexpr int kJpegMaxSide = 65500;

// Encodes `rows` as a 24-bit colour, baseline, 4:2:0 JPEG of `quality` into `out` (replaced).
// With `threads` other than 1 (0: every core), bands of whole MCU rows are encoded at once and joined
// as restart intervals; the picture decodes to the same pixels as the one-thread file. False (and
// `out` empty) when the picture cannot be encoded (empty, or a side longer than kJpegMaxSide).
// Safe to call from any thread.
bool encodeJpegRows(const PixelRows& rows, int quality, int threads, std::vector<unsigned char>* out);

} // namespace output
