#pragma once

#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace record {

class AvMuxer;

// Converts BGRx rows (at least `width` x `height`; more columns or rows are left out) into the encoder's
// pixel layout, into one frame that is reused.
class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // `format` is an AVPixelFormat; errors go to `errors`.
    bool open(int width, int height, int format, AvMuxer* errors);
    // The converted frame (owned by the converter), or nullptr after a failure.
    AVFrame* convert(const uint8_t* bgrx, int stride, AvMuxer* errors);

private:
    SwsContext* scale_ = nullptr;
    AVFrame* frame_ = nullptr;
    int height_ = 0;
};

} // namespace record
