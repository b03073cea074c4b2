#include "record/plain/FrameConverter.h"

#include "record/plain/AvMuxer.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cerrno>

namespace record {

FrameConverter::~FrameConverter() {
    sws_freeContext(scale_);
    av_frame_free(&frame_);
}

bool FrameConverter::open(int width, int height, int format, AvMuxer* errors) {
    height_ = height;
    // Same size in and out (an odd edge is cropped, not scaled): only the colours are converted.
    scale_ = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AVPixelFormat(format),
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale_) return errors->fail("색 변환을 준비할 수 없습니다", AVERROR(EINVAL));
    if (format == AV_PIX_FMT_YUV420P) {
        // Screen colours as HD video describes them (BT.709, limited range), matching the stream's tags.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scale_, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    }
    frame_ = av_frame_alloc();
    if (!frame_) return errors->fail("메모리가 모자랍니다", AVERROR(ENOMEM));
    frame_->format = format;
    frame_->width = width;
    frame_->height = height;
    const int status = av_frame_get_buffer(frame_, 0);
    if (status < 0) return errors->fail("메모리가 모자랍니다", status);
    return true;
}

AVFrame* FrameConverter::convert(const uint8_t* bgrx, int stride, AvMuxer* errors) {
    if (!frame_) return nullptr;
    // The encoder may still hold the previous picture.
    const int status = av_frame_make_writable(frame_);
    if (status < 0) {
        errors->fail("메모리가 모자랍니다", status);
        return nullptr;
    }
    const uint8_t* planes[1] = {bgrx};
    const int strides[1] = {stride};
    sws_scale(scale_, planes, strides, 0, height_, frame_->data, frame_->linesize);
    return frame_;
}

} // namespace record
