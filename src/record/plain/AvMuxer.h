#pragma once

#include "core/plain/StreamWrite.h"

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct AVDictionary;

namespace record {

// One encoded video stream written by a libavformat muxer into a file through the checked stream
// writer, so every byte that reaches the disk is checked and a full disk is noticed at once.
class AvMuxer {
public:
    AvMuxer() = default;
    ~AvMuxer();
    AvMuxer(const AvMuxer&) = delete;
    AvMuxer& operator=(const AvMuxer&) = delete;

    // `codec` must be open. `seekable` lets the muxer go back and complete its header at the end.
    bool open(const std::string& path, const char* formatName, AVCodecContext* codec, AVDictionary** options,
              bool seekable);
    // Encodes one frame (nullptr drains the encoder) and writes every packet it gives.
    bool encode(AVFrame* frame);
    bool finish();
    void abandon();
    void discard();

    const std::string& error() const { return error_; }
    std::string writtenPath() const { return file_.writtenPath(); }
    int64_t bytesWritten() const { return file_.size(); }

    // Sets the error from a libav status; always false.
    bool fail(const char* step, int status);
    bool failWith(const std::string& why);

private:
    static int writePacket(void* opaque, uint8_t* data, int size);
    static int64_t seekTo(void* opaque, int64_t offset, int whence);
    bool checkFile();

    core::StreamFileWriter file_;
    AVCodecContext* codec_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVPacket* packet_ = nullptr;
    bool headerWritten_ = false;
    std::string error_;
};

} // namespace record
