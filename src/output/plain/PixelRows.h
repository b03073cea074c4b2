#pragma once

#include <cstddef>

namespace output {

// Pixels as the encoders read them: `height` rows of `width` 32-bit words laid out B, G, R, X in
// memory (Qt's Format_RGB32 on a little-endian machine, and an X server's 24-bit colour screen),
// each row `bytesPerLine` bytes after the one before. The fourth byte is ignored.
struct PixelRows {
    const unsigned char* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;
    int height = 0;

    const unsigned char* row(int y) const { return bits + bytesPerLine * y; }
    bool empty() const { return !bits || width <= 0 || height <= 0; }
};

} // namespace output
