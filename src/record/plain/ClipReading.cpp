/*
 * Decodes a clip with libavformat and libavcodec and hands each frame to a callback as packed BGRx
 * pixels with its time in seconds from the first frame. convertClipToGif builds on it: it opens a
 * GIF ClipWriter on the first frame, once the size and rate are known, and feeds it each frame at
 * an index derived from that time.
 */
#include "record/plain/ClipReading.h"

#include "record/plain/ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace record {

bool readClip(const std::string& path, const std::function<bool(const ClipFrame&)>& each, double* fps,
              std::string* error) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) {
        *error = "동영상 파일을 열 수 없습니다";
        return false;
    }
    // Fills in stream parameters, such as the frame rates read below, that the container header
    // alone may lack.
    avformat_find_stream_info(input, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // With no video stream the index is negative, decoder stays null and the error path below is
    // taken.
    AVCodecContext* decoder = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder || avcodec_parameters_to_context(decoder, input->streams[index]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        *error = "동영상을 읽을 수 없습니다";
        return false;
    }
    const AVStream* stream = input->streams[index];
    if (fps) {
        // Prefers the average rate, then the stream's base rate, then 30. For example, 30000/1001
        // gives 29.97.
        const AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        *fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Reused across frames; sws_getCachedContext builds a new one only when the frame's size or
    // pixel format changes.
    SwsContext* toBgrx = nullptr;
    // One buffer is reused for every frame, so the pointer in a ClipFrame is valid only during the
    // call to `each`.
    std::vector<uint8_t> pixels;
    int64_t firstPts = AV_NOPTS_VALUE;
    bool more = true;
    const auto drain = [&] {
        // `more` turns false when `each` answers false or no converter can be made, which ends
        // both the drain and the read loop.
        while (more && avcodec_receive_frame(decoder, frame) >= 0) {
            const int w = frame->width, h = frame->height;
            toBgrx = sws_getCachedContext(toBgrx, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_BGR0,
                                          SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!toBgrx) {
                more = false;
                break;
            }
            // Rows are packed with no padding: the stride is exactly width times 4.
            pixels.resize(size_t(w) * h * 4);
            uint8_t* planes[1] = {pixels.data()};
            const int strides[1] = {w * 4};
            sws_scale(toBgrx, frame->data, frame->linesize, 0, h, planes, strides);
            // Times are relative to the first decoded frame. With a 1/1000 time base, a first pts
            // of 500 and a later pts of 533, the later frame is at 0.033 s.
            const int64_t pts =
                frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
            if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
            more = each(
                ClipFrame{pixels.data(), w * 4, w, h, double(pts - firstPts) * av_q2d(stream->time_base)});
            av_frame_unref(frame);
        }
    };
    while (more && av_read_frame(input, packet) >= 0) {
        // Packets of other streams count as sent and are skipped. A packet the decoder refuses
        // ends the loop, and whatever was decoded so far is still delivered by the final drain.
        const bool sent = packet->stream_index != index || avcodec_send_packet(decoder, packet) >= 0;
        av_packet_unref(packet);
        if (!sent) break;
        drain();
    }
    if (more) {
        // A null packet flushes the decoder so it gives up the frames it still holds.
        avcodec_send_packet(decoder, nullptr);
        drain();
    }
    sws_freeContext(toBgrx);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    // True once the file opened and a decoder was set up, whether the clip ended or reading
    // stopped early.
    return true;
}

bool convertClipToGif(const std::string& from, const std::string& to, std::string* error) {
    std::unique_ptr<ClipWriter> gif;
    double fps = 0;
    int64_t lastIndex = -1;
    // readClip sets fps before decoding any frame, so the lambda sees the clip's rate on its first
    // call.
    const bool read = readClip(
        from,
        [&](const ClipFrame& f) {
            if (!gif) {
                gif = createClipWriter(ClipFormat::Gif);
                ClipSettings settings;
                settings.format = ClipFormat::Gif;
                settings.width = f.width;
                settings.height = f.height;
                // Rounded and clamped to 10..50: 29.97 becomes 30, 60 becomes 50. fps is then
                // overwritten so the indices below use the GIF's own rate.
                settings.fps = std::clamp(int(std::lround(fps)), kMinFps, kMaxGifFps);
                fps = settings.fps;
                settings.path = to;
                // A failed open returns false, which stops reading. The writer's error is then
                // picked up below.
                if (!gif->open(settings)) return false;
            }
            // Rounds each frame's time to the GIF rate but never reuses an index: if two frames
            // both round to 3, the second becomes 4.
            const int64_t index = std::max(lastIndex + 1, int64_t(std::llround(f.seconds * fps)));
            lastIndex = index;
            return gif->addFrame(f.bgrx, f.stride, index);
        },
        &fps, error);
    if (!read) return false;
    // No frame was decoded, so no writer was ever created.
    if (!gif) {
        *error = "동영상에 장면이 없습니다";
        return false;
    }
    // Catches an error left by open() or addFrame() as well as a failing finish(); the message is
    // copied before abandon().
    if (!gif->error().empty() || !gif->finish()) {
        *error = gif->error();
        gif->abandon();
        return false;
    }
    return true;
}

} // namespace record
