#pragma once

#include "record/FrameQueue.h"
#include "record/FrameSource.h"
#include "record/plain/ClipWriter.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace record {

struct RecordOptions {
    bool pointer = false; // draw the pointer into the frames
    bool clicks = false;  // a ring around the pointer while a button is down
    // Recorded time after which the recording ends by itself; zero: until stopped.
    std::chrono::milliseconds duration{0};
};

struct RecordStats {
    int64_t elapsedMs = 0; // recorded time, paused time left out
    int64_t bytes = 0;     // written to the disk so far
    int64_t frames = 0;    // encoded
    int64_t dropped = 0;   // captured too late or with the encoder behind
};

// One recording: a capture thread takes a frame from the source at every frame interval and hands it
// to an encoder thread through a bounded queue; the GUI or the command line only starts, pauses and
// stops it and reads its figures. Frames keep their interval index, so dropped frames and pauses never
// shift the time of later ones.
class Recorder {
public:
    Recorder(std::unique_ptr<FrameSource> source, ClipSettings settings, RecordOptions options);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the file and starts both threads; false with error() when the file cannot be made.
    bool start();
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Asks the recording to end; finish() waits for it.
    void stop();
    // True once the recording has ended by itself (duration reached, source gone, write failed) or
    // was asked to.
    bool ended() const { return ended_; }
    // Waits for both threads and completes the file. True when the file is complete.
    bool finish();

    RecordStats stats() const;
    // Screen position of the last frame's top left corner (it moves with a followed window).
    QPoint origin() const;
    // Why the recording ended early or the file is not complete (Korean, one sentence).
    QString error() const;
    // The file holding the clip.
    QString writtenPath() const;
    // Called from the recorder's threads when the recording ends by itself.
    void setEndedCallback(std::function<void()> callback) { endedCallback_ = std::move(callback); }

private:
    void captureLoop();
    void encodeLoop();
    void endWith(const QString& why);
    void drawPointer(QImage& picture);
    // A frame buffer of the recording's own (frameSize, RGB32), or a null image when all are in use.
    QImage takeBuffer();
    void giveBack(QImage buffer);

    std::unique_ptr<FrameSource> source_;
    ClipSettings settings_;
    RecordOptions options_;
    std::unique_ptr<ClipWriter> writer_;
    FrameQueue queue_;
    // Frame buffers that are reused, so the recording allocates no memory per frame and hands the
    // grabber's own buffer straight back.
    std::mutex buffersMutex_;
    std::vector<QImage> spareBuffers_;
    int buffersMade_ = 0;
    std::atomic<int64_t> noBuffer_{0};

    std::thread capture_;
    std::thread encode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> writeFailed_{false};
    std::atomic<int64_t> index_{0};
    std::atomic<int64_t> late_{0};
    std::atomic<int64_t> frames_{0};
    std::atomic<int64_t> bytes_{0};
    QString error_;
    QPoint origin_;
    std::function<void()> endedCallback_;
    bool finished_ = false;
    bool complete_ = false;
};

} // namespace record
