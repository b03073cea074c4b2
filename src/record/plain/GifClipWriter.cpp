// GIF clips: one palette for the whole clip, dithered, with delays that add up to the real time.
// While recording, frames go losslessly into a temporary beside the file; finish() reads them twice,
// once to choose the palette and once to map every frame onto it.
#include "record/plain/AvMuxer.h"
#include "record/plain/ClipWriter.h"
#include "record/plain/ClipWriters.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace record {

namespace {

// A hidden file in the same folder, for example "/tmp/rec/clip.gif" with pid 4242 becomes
// "/tmp/rec/.clip.gif.frames-4242.mkv". The pid keeps two processes recording to the same name
// apart.
std::string temporaryBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".frames-" + std::to_string(::getpid()) + ".mkv";
}

// A small filter graph: one or two buffer sources, one filter, one sink.
struct FilterGraph {
    // The whole graph; freeing it frees every filter context below.
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    // Set only when build() is asked for a palette input.
    AVFilterContext* palette = nullptr;
    AVFilterContext* sink = nullptr;

    ~FilterGraph() { avfilter_graph_free(&graph); }

    // Parameters for a "buffer" source: size, pixel format as its number, time base and square
    // pixels.
    static std::string sourceArgs(int width, int height, int format, AVRational timeBase) {
        char args[160];
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1",
                      width, height, format, timeBase.num, timeBase.den);
        return args;
    }

    // `filter` with its options; a palette source of 16x16 BGRA frames when `withPalette`.
    int build(const char* filter, const char* options, int width, int height, int format, AVRational timeBase,
              bool withPalette) {
        graph = avfilter_graph_alloc();
        if (!graph) return AVERROR(ENOMEM);
        // Runs the filters on the calling thread only.
        graph->nb_threads = 1;
        AVFilterContext* middle = nullptr;
        // Each step runs only if the previous ones succeeded, so the first failing status is the
        // one returned.
        int status =
            avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in",
                                         sourceArgs(width, height, format, timeBase).c_str(), nullptr, graph);
        if (status >= 0 && withPalette)
            status = avfilter_graph_create_filter(&palette, avfilter_get_by_name("buffer"), "palette",
                                                  sourceArgs(16, 16, AV_PIX_FMT_BGRA, timeBase).c_str(),
                                                  nullptr, graph);
        if (status >= 0)
            status = avfilter_graph_create_filter(&middle, avfilter_get_by_name(filter), filter, options,
                                                  nullptr, graph);
        if (status >= 0)
            status = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                                  nullptr, graph);
        if (status >= 0) status = avfilter_link(source, 0, middle, 0);
        // The palette goes to the filter's second input pad, as paletteuse expects.
        if (status >= 0 && withPalette) status = avfilter_link(palette, 0, middle, 1);
        if (status >= 0) status = avfilter_link(middle, 0, sink, 0);
        if (status >= 0) status = avfilter_graph_config(graph, nullptr);
        return status;
    }
};

// Records frames losslessly into a temporary Matroska file through frames_, then in finish() reads
// the temporary twice, once to choose a palette and once to write the GIF through output_.
class GifClipWriter final : public ClipWriter {
public:
    ~GifClipWriter() override {
        // The muxers keep codec pointers but do not use them when they are torn down, so freeing
        // the codecs first is harmless.
        avcodec_free_context(&framesCodec_);
        avcodec_free_context(&gifCodec_);
        av_frame_free(&input_);
        frames_.discard();
    }

    // libx264rgb at qp 0 stores the BGRx pixels without loss, so the palette later sees exactly
    // the recorded colours. The ultrafast preset keeps recording cheap.
    bool open(const ClipSettings& settings) override {
        settings_ = settings;
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264rgb");
        if (!codec) return output_.failWith("H.264 RGB 인코더가 없습니다");
        framesCodec_ = avcodec_alloc_context3(codec);
        input_ = av_frame_alloc();
        if (!framesCodec_ || !input_) return output_.fail("메모리가 모자랍니다", AVERROR(ENOMEM));
        framesCodec_->width = settings.width;
        framesCodec_->height = settings.height;
        framesCodec_->pix_fmt = AV_PIX_FMT_BGR0;
        // A time base of one frame interval lets a frame's pts be its index, so skipped indices
        // stay gaps in time.
        framesCodec_->time_base = AVRational{1, settings.fps};
        framesCodec_->framerate = AVRational{settings.fps, 1};
        // A keyframe every ten seconds of frames, for example every 300 frames at 30 fps.
        framesCodec_->gop_size = settings.fps * 10;
        // Matroska takes the codec headers from extradata, which this flag makes the encoder fill
        // in.
        framesCodec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(framesCodec_->priv_data, "preset", "ultrafast", 0);
        av_opt_set_int(framesCodec_->priv_data, "qp", 0, 0);
        int status = avcodec_open2(framesCodec_, codec, nullptr);
        if (status < 0) return output_.fail("인코더를 열 수 없습니다", status);
        framesPath_ = temporaryBeside(settings.path);
        // Seekable, so the Matroska muxer can go back and complete its header when finish() runs.
        if (!frames_.open(framesPath_, "matroska", framesCodec_, nullptr, true))
            return output_.failWith(frames_.error());
        return true;
    }

    bool addFrame(const uint8_t* bgrx, int stride, int64_t index) override {
        input_->format = AV_PIX_FMT_BGR0;
        input_->width = settings_.width;
        input_->height = settings_.height;
        // The caller's pixels are wrapped without copying; data[0] is cleared again after encoding
        // so the frame keeps no pointer into the caller's buffer.
        input_->data[0] = const_cast<uint8_t*>(bgrx);
        input_->linesize[0] = stride;
        input_->pts = index;
        const bool ok = frames_.encode(input_);
        input_->data[0] = nullptr;
        if (!ok) return output_.failWith(frames_.error());
        // Counts frames accepted for recording; the GIF itself may come out with a different
        // count.
        ++recorded_;
        return true;
    }

    bool finish() override {
        // The temporary must be complete under its name before it can be read back for the two
        // passes.
        if (!frames_.finish()) return output_.failWith(frames_.error());
        AVFrame* palette = choosePalette();
        const bool ok = palette && writeGif(palette);
        av_frame_free(&palette);
        ::unlink(framesPath_.c_str());
        return ok;
    }

    void abandon() override {
        // A GIF exists only once it is complete: nothing of a failed one is kept.
        frames_.discard();
        output_.abandon();
    }

    std::string error() const override { return output_.error(); }
    // Before the GIF is opened the output muxer has no path, so the requested path is reported.
    std::string writtenPath() const override {
        const std::string written = output_.writtenPath();
        return written.empty() ? settings_.path : written;
    }
    // Adds the temporary and the GIF, so the count grows during recording and again during
    // finish().
    int64_t bytesWritten() const override { return frames_.bytesWritten() + output_.bytesWritten(); }
    int64_t framesWritten() const override { return recorded_; }

private:
    // Decodes the temporary; `each` gets every frame with its index. False on failure.
    bool readFrames(const std::function<bool(AVFrame*, int64_t)>& each) {
        // Opens the temporary by path, so frames_ must already be finished.
        AVFormatContext* input = nullptr;
        int status = avformat_open_input(&input, framesPath_.c_str(), nullptr, nullptr);
        if (status < 0) return output_.fail("임시 파일을 읽을 수 없습니다", status);
        AVCodecContext* decoder = nullptr;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool ok = packet && frame;
        const AVCodec* codec = nullptr;
        int streamIndex = -1;
        if (ok) {
            avformat_find_stream_info(input, nullptr);
            streamIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
            ok = streamIndex >= 0 && codec;
        }
        if (ok) {
            decoder = avcodec_alloc_context3(codec);
            ok = decoder &&
                 avcodec_parameters_to_context(decoder, input->streams[streamIndex]->codecpar) >= 0 &&
                 avcodec_open2(decoder, codec, nullptr) >= 0;
        }
        // Only read when a decoder was opened; otherwise the loops below never run.
        const AVRational timeBase = ok ? input->streams[streamIndex]->time_base : AVRational{1, 1000};
        const auto drain = [&]() {
            for (;;) {
                const int got = avcodec_receive_frame(decoder, frame);
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
                if (got < 0) return false;
                const int64_t pts = frame->best_effort_timestamp;
                // Converts the stream pts back to a frame index. With a 1/1000 time base at 30
                // fps, pts 1000 gives 30 and pts 33 gives round(0.99) = 1.
                const int64_t index =
                    std::llround(double(pts) * timeBase.num * settings_.fps / double(timeBase.den));
                const bool kept = each(frame, index);
                av_frame_unref(frame);
                if (!kept) return false;
            }
        };
        // A failed send, drain or `each` makes ok false and stops reading the rest of the file.
        while (ok && av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == streamIndex)
                ok = avcodec_send_packet(decoder, packet) >= 0 && drain();
            av_packet_unref(packet);
        }
        // Flushes the decoder so the last buffered frames also reach `each`.
        if (ok) ok = avcodec_send_packet(decoder, nullptr) >= 0 && drain();
        avcodec_free_context(&decoder);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&input);
        // failWith keeps an earlier, more specific error, such as one set inside `each`.
        if (!ok) output_.failWith("임시 파일의 그림을 읽을 수 없습니다");
        return ok;
    }

    // One palette of at most 256 colours from every pixel of every frame.
    AVFrame* choosePalette() {
        FilterGraph graph;
        bool built = false;
        AVFrame* palette = av_frame_alloc();
        const bool ok = readFrames([&](AVFrame* frame, int64_t index) {
            if (!built) {
                const int status = graph.build("palettegen", "stats_mode=full", frame->width, frame->height,
                                               frame->format, AVRational{1, settings_.fps}, false);
                if (status < 0) return output_.fail("GIF 팔레트를 만들 수 없습니다", status);
                built = true;
            }
            frame->pts = index;
            return av_buffersrc_add_frame(graph.source, frame) >= 0;
        });
        // palettegen emits its palette only after its input is closed with a null frame, and no
        // graph exists when the temporary held no frames.
        if (!ok || !built || !palette || av_buffersrc_add_frame(graph.source, nullptr) < 0 ||
            av_buffersink_get_frame(graph.sink, palette) < 0) {
            av_frame_free(&palette);
            // With nothing recorded, the message says so instead of blaming the palette; failWith
            // still keeps any earlier error.
            output_.failWith(recorded_ == 0 ? "녹화된 장면이 없습니다" : "GIF 팔레트를 만들 수 없습니다");
            return nullptr;
        }
        return palette;
    }

    bool openGif() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
        if (!codec) return output_.failWith("GIF 인코더가 없습니다");
        gifCodec_ = avcodec_alloc_context3(codec);
        if (!gifCodec_) return output_.fail("메모리가 모자랍니다", AVERROR(ENOMEM));
        gifCodec_->width = settings_.width;
        gifCodec_->height = settings_.height;
        // The GIF encoder takes frames already mapped to one 256-colour palette.
        gifCodec_->pix_fmt = AV_PIX_FMT_PAL8;
        // Hundredths of a second, the unit of GIF delays.
        gifCodec_->time_base = AVRational{1, 100};
        const int status = avcodec_open2(gifCodec_, codec, nullptr);
        if (status < 0) return output_.fail("GIF 인코더를 열 수 없습니다", status);
        // Not seekable: the GIF muxer writes straight through and never needs to go back.
        return output_.open(settings_.path, "gif", gifCodec_, nullptr, false);
    }

    // Opens the GIF, then builds a paletteuse graph on the first decoded frame and encodes every
    // mapped frame as soon as the graph gives it.
    bool writeGif(AVFrame* palette) {
        FilterGraph graph;
        bool built = false;
        AVFrame* mapped = av_frame_alloc();
        if (!mapped || !openGif()) {
            av_frame_free(&mapped);
            return false;
        }
        const auto emit = [&]() {
            for (;;) {
                // Pulls every frame the graph has ready; EAGAIN means it needs more input, and EOF
                // comes after the input is closed.
                const int got = av_buffersink_get_frame(graph.sink, mapped);
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
                if (got < 0) return output_.fail("GIF를 만들 수 없습니다", got);
                // Delays from the real times, rounded once per frame, so they never drift.
                mapped->pts = std::llround(double(mapped->pts) * 100.0 / settings_.fps);
                const bool ok = output_.encode(mapped);
                av_frame_unref(mapped);
                if (!ok) return false;
            }
        };
        bool ok = readFrames([&](AVFrame* frame, int64_t index) {
            if (!built) {
                int status = graph.build("paletteuse", "dither=sierra2_4a", frame->width, frame->height,
                                         frame->format, AVRational{1, settings_.fps}, true);
                // The palette is sent once with KEEP_REF, so the caller still owns it and frees it
                // in finish(). Closing the palette input then makes paletteuse apply this one
                // palette to every frame.
                palette->pts = 0;
                if (status >= 0)
                    status = av_buffersrc_add_frame_flags(graph.palette, palette, AV_BUFFERSRC_FLAG_KEEP_REF);
                if (status >= 0) status = av_buffersrc_add_frame(graph.palette, nullptr);
                if (status < 0) return output_.fail("GIF를 만들 수 없습니다", status);
                built = true;
            }
            frame->pts = index;
            return av_buffersrc_add_frame(graph.source, frame) >= 0 && emit();
        });
        // Closing the frame source makes the graph release its last mapped frames, which emit()
        // encodes.
        ok = ok && built && av_buffersrc_add_frame(graph.source, nullptr) >= 0 && emit();
        av_frame_free(&mapped);
        if (!ok) {
            // The partial GIF is closed; finish() then removes the temporary as well.
            output_.abandon();
            return output_.failWith("GIF를 만들 수 없습니다");
        }
        // Drains the GIF encoder, writes the trailer and completes the file under its name.
        return output_.finish();
    }

    ClipSettings settings_;
    AVCodecContext* framesCodec_ = nullptr;
    AVCodecContext* gifCodec_ = nullptr;
    AVFrame* input_ = nullptr;
    // The lossless temporary, written while recording.
    AvMuxer frames_;
    // The GIF itself, opened only in finish(); it also holds the writer's single error message.
    AvMuxer output_;
    // Path of the temporary, set in open() and removed in finish().
    std::string framesPath_;
    int64_t recorded_ = 0;
};

} // namespace

std::unique_ptr<ClipWriter> createGifClipWriter() {
    return std::make_unique<GifClipWriter>();
}

} // namespace record
