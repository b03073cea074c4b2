/*
 * Opens a clip file with libav, decodes its best video stream and records every decoded frame as a
 * DecodedClip::Frame with its presentation time, its duration and the number read from its bars.
 * decodeClip fills the struct. When the file or its decoder cannot be opened, opened stays false
 * and frames stays empty. Each frame is converted to 8-bit grey through swscale and handed to
 * readFrameNumber. The first video packet the decoder refuses ends the reading, and the decoder is
 * then flushed so that frames it already holds still come out.
 */
#pragma once

#include "FrameNumber.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <vector>

// What a clip file holds, read back through libav: every decodable frame with its time and the
// frame number its bars show. Decoding stops quietly at the first damaged piece, as a player does.
struct DecodedClip {
    // False when the input, its video stream or the decoder could not be opened; size, codec and
    // frames then keep their defaults.
    bool opened = false;
    QSize size;
    QString codec;
    struct Frame {
        double seconds = 0; // presentation time
        double duration = 0;
        // The -1 default is never kept: decodeClip always sets it from readFrameNumber.
        int number = -1;
    };
    std::vector<Frame> frames;

    // The numbers in decoding order, one per frame, ready to compare with the list of numbers that
    // were written.
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const Frame& f : frames)
            out.push_back(f.number);
        return out;
    }
};

inline DecodedClip decodeClip(const QString& path) {
    DecodedClip clip;
    AVFormatContext* input = nullptr;
    // A failure to open returns the clip with opened still false.
    if (avformat_open_input(&input, path.toLocal8Bit().constData(), nullptr, nullptr) < 0) return clip;
    avformat_find_stream_info(input, nullptr);
    const AVCodec* codec = nullptr;
    // Chooses the video stream and sets codec to its decoder. A negative index means there is no
    // usable video stream, and the decoder stays null.
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* decoder = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    // Short-circuiting means the stream is only indexed once a decoder exists, so a negative index
    // is never used. avcodec_free_context also accepts the null decoder of the no-stream case.
    if (!decoder || avcodec_parameters_to_context(decoder, input->streams[index]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        return clip;
    }
    clip.opened = true;
    clip.codec = QString::fromLatin1(codec->name);
    clip.size = QSize(decoder->width, decoder->height);
    // Timestamps count in units of the stream's time base: with 1/1000, a timestamp of 500 gives
    // 0.5 s.
    const AVRational timeBase = input->streams[index]->time_base;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Kept across frames: sws_getCachedContext reuses it while the size and pixel format stay the
    // same and rebuilds it when they change.
    SwsContext* toGrey = nullptr;
    std::vector<uint8_t> grey;
    // Pulls every frame the decoder has ready; a negative result (needs more input, or end of
    // stream) ends the loop.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            const int w = frame->width, h = frame->height;
            toGrey = sws_getCachedContext(toGrey, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_GRAY8,
                                          SWS_POINT, nullptr, nullptr, nullptr);
            grey.resize(size_t(w) * h);
            uint8_t* planes[1] = {grey.data()};
            // The grey buffer is packed at one byte a pixel, so its stride is the width, which is
            // also what readFrameNumber receives.
            const int strides[1] = {w};
            sws_scale(toGrey, frame->data, frame->linesize, 0, h, planes, strides);
            DecodedClip::Frame f;
            f.seconds = double(frame->best_effort_timestamp) * av_q2d(timeBase);
            f.duration = double(frame->pkt_duration) * av_q2d(timeBase);
            f.number = readFrameNumber(grey.data(), w, QSize(w, h));
            clip.frames.push_back(f);
            // Releases the frame's buffers before the next receive reuses it.
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        const bool ours = packet->stream_index == index;
        // Packets of other streams count as sent and are dropped. A refused packet of the video
        // stream ends the reading.
        const bool sent = !ours || avcodec_send_packet(decoder, packet) >= 0;
        av_packet_unref(packet);
        if (!sent) break;
        drain();
    }
    // An empty packet puts the decoder into draining mode, so frames it still holds (such as
    // reordered ones) come out before everything is freed.
    avcodec_send_packet(decoder, nullptr);
    drain();
    sws_freeContext(toGrey);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return clip;
}
