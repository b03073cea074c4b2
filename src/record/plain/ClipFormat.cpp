/*
 * Maps file names to clip formats and back, and picks the ClipWriter implementation for a format.
 */
#include "record/plain/ClipWriter.h"
#include "record/plain/ClipWriters.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cctype>

namespace record {

// Only '/' counts as a separator: "/a.b/clip" has its dot before the last slash and gives nothing,
// while "Clip.MP4" lowercases to "mp4" and gives Mp4.
std::optional<ClipFormat> clipFormatForPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "mp4") return ClipFormat::Mp4;
    if (extension == "webm") return ClipFormat::WebM;
    if (extension == "gif") return ClipFormat::Gif;
    return std::nullopt;
}

const char* clipExtension(ClipFormat format) {
    switch (format) {
    case ClipFormat::Mp4:
        return ".mp4";
    case ClipFormat::WebM:
        return ".webm";
    case ClipFormat::Gif:
        return ".gif";
    }
    // Reached only for a value outside the three enumerators.
    return ".mp4";
}

std::unique_ptr<ClipWriter> createClipWriter(ClipFormat format) {
    // The encoders' own chatter is no message for the user; failures come back as errors.
    av_log_set_level(AV_LOG_QUIET);
    if (format == ClipFormat::Gif) return createGifClipWriter();
    return createVideoClipWriter(format);
}

} // namespace record
