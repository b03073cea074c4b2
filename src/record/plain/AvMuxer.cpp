/*
 * Wraps a libavformat muxer for one encoded video stream whose bytes go through
 * core::StreamFileWriter by way of a custom AVIOContext instead of libav's own file I/O. open()
 * must come first: it opens the file, builds the format context and stream from the open codec,
 * installs the write and seek callbacks and writes the header. encode() then pushes frames through
 * the codec and writes every packet, checking the writer after each one. finish() drains, writes
 * the trailer and completes the file. abandon() and discard() free whatever exists. The first
 * error is kept and makes later encode() and finish() calls return false.
 */
#include "record/plain/AvMuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>

namespace record {

namespace {
// Size of the AVIO buffer; libavformat gathers output here and calls writePacket when the buffer
// fills or is flushed.
constexpr int kIoBufferSize = 256 * 1024;
}

// Frees the libav objects and closes the file without a trailer if finish() did not already do so.
AvMuxer::~AvMuxer() {
    abandon();
}

// Only the first error is kept, so a follow-up failure caused by the first one cannot hide the
// real cause.
bool AvMuxer::failWith(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

// The message reads as the step, followed by libav's text in parentheses.
bool AvMuxer::fail(const char* step, int status) {
    // A refused write carries the writer's own sentence, which says more than libav's.
    if (file_.failed()) return failWith(file_.error());
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return failWith(std::string(step) + " (" + text + ")");
}

// io_->error is set by AVIO once writePacket or seekTo has returned a negative value, so both the
// writer and the AVIO context are checked.
bool AvMuxer::checkFile() {
    if (file_.failed()) return failWith(file_.error());
    if (io_ && io_->error < 0) return fail("파일에 쓸 수 없습니다", io_->error);
    return true;
}

// Returning EIO, not a short count, makes AVIO record the failure in io_->error, where checkFile()
// sees it.
int AvMuxer::writePacket(void* opaque, uint8_t* data, int size) {
    auto* self = static_cast<AvMuxer*>(opaque);
    if (!self->file_.write(data, size_t(size))) return AVERROR(EIO);
    return size;
}

// AVSEEK_SIZE asks for the file length. Only absolute seeks (optionally with AVSEEK_FORCE) are
// supported; relative or end-based whence values give EINVAL.
int64_t AvMuxer::seekTo(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<AvMuxer*>(opaque);
    if (whence == AVSEEK_SIZE) return self->file_.size();
    if ((whence & ~AVSEEK_FORCE) != SEEK_SET) return AVERROR(EINVAL);
    if (!self->file_.seek(offset)) return AVERROR(EIO);
    return offset;
}

// codec_ is kept for encode(). The file is opened first, so a failure there reports the writer's
// own message.
bool AvMuxer::open(const std::string& path, const char* formatName, AVCodecContext* codec,
                   AVDictionary** options, bool seekable) {
    codec_ = codec;
    if (!file_.open(path)) return failWith(file_.error());
    int status = avformat_alloc_output_context2(&format_, nullptr, formatName, nullptr);
    if (status < 0 || !format_) return fail("동영상 형식을 준비할 수 없습니다", status);
    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) return fail("동영상 형식을 준비할 수 없습니다", AVERROR(ENOMEM));
    status = avcodec_parameters_from_context(stream_->codecpar, codec);
    if (status < 0) return fail("동영상 형식을 준비할 수 없습니다", status);
    // avformat_write_header may change stream_->time_base, which is why encode() rescales every
    // packet from the codec's time base.
    stream_->time_base = codec->time_base;
    stream_->avg_frame_rate = codec->framerate;

    // Once avio_alloc_context succeeds, the buffer belongs to io_ and is freed through io_->buffer
    // in abandon(). Only on failure is it freed here.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer) return fail("메모리가 모자랍니다", AVERROR(ENOMEM));
    io_ = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &AvMuxer::writePacket,
                             seekable ? &AvMuxer::seekTo : nullptr);
    if (!io_) {
        av_free(buffer);
        return fail("메모리가 모자랍니다", AVERROR(ENOMEM));
    }
    io_->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
    format_->pb = io_;
    // Marks pb as caller-owned, so avformat_free_context leaves io_ alone and abandon() frees it
    // itself.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;

    packet_ = av_packet_alloc();
    if (!packet_) return fail("메모리가 모자랍니다", AVERROR(ENOMEM));
    status = avformat_write_header(format_, options);
    if (status < 0) return fail("동영상 파일을 시작할 수 없습니다", status);
    // Gates finish(): a trailer is written only after a header.
    headerWritten_ = true;
    // Pushes the header to disk now, so a file that cannot be written fails in open() and not at
    // the first frame.
    avio_flush(io_);
    return checkFile();
}

bool AvMuxer::encode(AVFrame* frame) {
    // After any failure nothing more is encoded, so the error stays the first one.
    if (!error_.empty()) return false;
    int status = avcodec_send_frame(codec_, frame);
    if (status < 0) return fail("동영상을 인코딩할 수 없습니다", status);
    for (;;) {
        status = avcodec_receive_packet(codec_, packet_);
        // EAGAIN means the encoder needs more input, and EOF means it is fully drained after a
        // null frame; both end this round normally.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
        if (status < 0) return fail("동영상을 인코딩할 수 없습니다", status);
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // Only one stream exists, so packets are written in encoder order without interleaving.
        status = av_write_frame(format_, packet_);
        av_packet_unref(packet_);
        if (status < 0) return fail("파일에 쓸 수 없습니다", status);
        // Checked after each packet, so a full disk stops encoding at the packet that hit it.
        if (!checkFile()) return false;
    }
    return true;
}

// Calling finish() twice, or before a successful open(), returns false because headerWritten_ is
// then false.
bool AvMuxer::finish() {
    if (!error_.empty() || !headerWritten_) return false;
    if (!encode(nullptr)) return false;
    const int status = av_write_trailer(format_);
    // Cleared even when the trailer fails, so a second finish() cannot write another trailer.
    headerWritten_ = false;
    if (status < 0) return fail("동영상 파일을 마칠 수 없습니다", status);
    avio_flush(io_);
    if (!checkFile()) return false;
    // Only after the trailer reaches disk is the writer asked to complete the file under its name.
    if (!file_.finish()) return failWith(file_.error());
    abandon();
    return true;
}

void AvMuxer::abandon() {
    if (io_) {
        // What the buffer still holds belongs to the last whole piece; a failed write is just lost.
        avio_flush(io_);
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (format_) {
        format_->pb = nullptr;
        // pb was cleared first because io_ has already been freed above.
        avformat_free_context(format_);
        format_ = nullptr;
        stream_ = nullptr;
    }
    av_packet_free(&packet_);
    file_.close();
}

// Same teardown as abandon(), after which the writer is asked to discard what it wrote.
void AvMuxer::discard() {
    abandon();
    file_.discard();
}

} // namespace record
