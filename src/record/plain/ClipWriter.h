#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace record {

enum class ClipFormat { Mp4, WebM, Gif };
enum class ClipQuality { Low, Normal, High };

// The format a file name asks for (".mp4", ".webm", ".gif", any case); nothing for other names.
std::optional<ClipFormat> clipFormatForPath(const std::string& path);
const char* clipExtension(ClipFormat format);

constexpr int kMinFps = 10;
constexpr int kMaxFps = 60;
// GIF delays are whole hundredths of a second and players slow down delays under 0.02 s.
constexpr int kMaxGifFps = 50;
constexpr int kMinClipSide = 16;

struct ClipSettings {
    ClipFormat format = ClipFormat::Mp4;
    ClipQuality quality = ClipQuality::Normal;
    int width = 0; // of the frames handed in; the clip itself may be a pixel narrower (even sizes)
    int height = 0;
    int fps = 30;
    std::string path; // file system encoding
};

// Turns frames into a clip file. Frames are 32-bit BGRx rows (QImage::Format_RGB32 on little-endian
// machines) of the size given to open(); `index` counts frame intervals since the start, so a
// missing index is a frame not recorded and the clip keeps real time. Not thread-safe: one thread
// drives it.
//
// MP4 is fragmented about every second and WebM is written cluster by cluster, so a file cut off
// by a crash, a kill or a full disk plays up to its last whole piece. A GIF needs the whole clip
// for its palette: its frames go to a lossless temporary beside the file, and finish() makes the GIF.
class ClipWriter {
public:
    virtual ~ClipWriter() = default;

    virtual bool open(const ClipSettings& settings) = 0;
    virtual bool addFrame(const uint8_t* bgrx, int stride, int64_t index) = 0;
    // Writes what is left and puts the complete file under its name.
    virtual bool finish() = 0;
    // After a failure: closes what was written so it stays playable as far as it goes.
    virtual void abandon() = 0;

    // Korean sentence (UTF-8) when a call failed.
    virtual std::string error() const = 0;
    // The file that holds the clip (see core::StreamFileWriter for when it differs from the path).
    virtual std::string writtenPath() const = 0;
    virtual int64_t bytesWritten() const = 0;
    virtual int64_t framesWritten() const = 0;
};

std::unique_ptr<ClipWriter> createClipWriter(ClipFormat format);

} // namespace record
