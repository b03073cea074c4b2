#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace record {

// One decoded frame as 32-bit BGRx rows, with its time in seconds from the clip's start.
struct ClipFrame {
    const uint8_t* bgrx = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    double seconds = 0;
};

// Decodes the clip at `path` frame by frame until `each` answers false or the clip ends; a damaged
// tail ends it as a player would. `fps` (may be null) gets the clip's frame rate. False with `error`
// (Korean) when the file cannot be read as a clip at all.
bool readClip(const std::string& path, const std::function<bool(const ClipFrame&)>& each, double* fps,
              std::string* error);

// Makes a GIF of a recorded clip (one palette, dithered), at the clip's frame rate up to GIF's limit.
bool convertClipToGif(const std::string& from, const std::string& to, std::string* error);

} // namespace record
