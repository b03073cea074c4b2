// MP4 (H.264) and WebM (VP9) clips.
#include "record/plain/AvMuxer.h"
#include "record/plain/ClipWriter.h"
#include "record/plain/ClipWriters.h"
#include "record/plain/FrameConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace record {

namespace {

// Constant-quality settings per choice: x264's and libvpx's CRF scales differ.
int x264Crf(ClipQuality q) {
    // Lower CRF means higher quality: High gives 18, Low gives 28, and any other value gives 23.
    return q == ClipQuality::High ? 18 : q == ClipQuality::Low ? 28 : 23;
}
int vp9Crf(ClipQuality q) {
    // High gives 24, Low gives 42, and any other value gives 33 on libvpx's wider scale.
    return q == ClipQuality::High ? 24 : q == ClipQuality::Low ? 42 : 33;
}

// Encodes BGRX frames into one clip. FrameConverter turns each frame into YUV420P at the encoder's
// size, and AvMuxer encodes it and writes the container. open() must succeed before addFrame().
class VideoClipWriter final : public ClipWriter {
public:
    explicit VideoClipWriter(ClipFormat format)
        : format_(format) {}
    ~VideoClipWriter() override { avcodec_free_context(&codec_); }

    // Order matters: priv_data options are set before avcodec_open2 reads them, the muxer needs
    // the opened codec for its stream, and the converter is sized from the even dimensions chosen
    // here.
    bool open(const ClipSettings& settings) override {
        const bool mp4 = format_ == ClipFormat::Mp4;
        const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
        if (!codec) return muxer_.failWith(mp4 ? "H.264 인코더가 없습니다" : "VP9 인코더가 없습니다");
        codec_ = avcodec_alloc_context3(codec);
        if (!codec_) return muxer_.fail("메모리가 모자랍니다", AVERROR(ENOMEM));
        // 4:2:0 wants even sizes: an odd last column or row is left out.
        codec_->width = settings.width & ~1;
        // For example, 1921×1081 becomes 1920×1080, because & ~1 clears the lowest bit.
        codec_->height = settings.height & ~1;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // With a time base of 1/fps, a pts counts frames: at 30 fps, pts 90 lands at 3 s.
        codec_->time_base = AVRational{1, settings.fps};
        codec_->framerate = AVRational{settings.fps, 1};
        // A keyframe every two seconds, so 60 frames apart at 30 fps.
        codec_->gop_size = settings.fps * 2;
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        // Puts codec headers in extradata for the container's stream header instead of repeating
        // them in the stream; it must be set before avcodec_open2.
        codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (mp4) {
            av_opt_set(codec_->priv_data, "preset", "veryfast", 0);
            av_opt_set_int(codec_->priv_data, "crf", x264Crf(settings.quality), 0);
        } else {
            // A zero bit rate together with crf puts libvpx-vp9 into constant-quality mode.
            codec_->bit_rate = 0;
            av_opt_set(codec_->priv_data, "deadline", "realtime", 0);
            av_opt_set_int(codec_->priv_data, "cpu-used", 8, 0);
            av_opt_set_int(codec_->priv_data, "row-mt", 1, 0);
            av_opt_set_int(codec_->priv_data, "crf", vp9Crf(settings.quality), 0);
            // Zero lets libavcodec choose the thread count itself.
            codec_->thread_count = 0;
        }
        int status = avcodec_open2(codec_, codec, nullptr);
        if (status < 0) return muxer_.fail("인코더를 열 수 없습니다", status);

        AVDictionary* options = nullptr;
        if (mp4) {
            // Fragments of about a second: a cut-off file plays up to its last one.
            av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
            av_dict_set(&options, "frag_duration", "1000000", 0);
        }
        // The muxer may consume entries from the dictionary; whatever remains is freed right
        // after, on success and on failure alike.
        const bool ok = muxer_.open(settings.path, mp4 ? "mp4" : "webm", codec_, &options, !mp4);
        av_dict_free(&options);
        if (!ok) return false;
        return converter_.open(codec_->width, codec_->height, AV_PIX_FMT_YUV420P, &muxer_);
    }

    bool addFrame(const uint8_t* bgrx, int stride, int64_t index) override {
        AVFrame* frame = converter_.convert(bgrx, stride, &muxer_);
        if (!frame) return false;
        // The caller's index becomes the pts, so a skipped index leaves a gap in time rather than
        // shifting later frames.
        frame->pts = index;
        if (!muxer_.encode(frame)) return false;
        // Counts only frames the muxer accepted.
        ++frames_;
        return true;
    }

    bool finish() override { return muxer_.finish(); }
    void abandon() override { muxer_.abandon(); }
    std::string error() const override { return muxer_.error(); }
    std::string writtenPath() const override { return muxer_.writtenPath(); }
    int64_t bytesWritten() const override { return muxer_.bytesWritten(); }
    int64_t framesWritten() const override { return frames_; }

private:
    ClipFormat format_;
    AVCodecContext* codec_ = nullptr;
    AvMuxer muxer_;
    FrameConverter converter_;
    int64_t frames_ = 0;
};

} // namespace

std::unique_ptr<ClipWriter> createVideoClipWriter(ClipFormat format) {
    return std::make_unique<VideoClipWriter>(format);
}

} // namespace record
