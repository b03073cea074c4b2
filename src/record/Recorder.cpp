/*
 * Runs one recording on two threads. captureLoop grabs a frame at each interval into one of a few
 * reused buffers and offers it, with its interval index, to the queue. encodeLoop passes queued
 * frames to the clip writer and returns their buffers. The caller's thread only sets the pause and
 * stop flags under mutex_ and reads the atomic figures. finish() stops the loops, joins both
 * threads and then completes or abandons the file.
 */
#include "record/Recorder.h"

#include "platform/CursorImage.h"

#include <QPainter>
#include <cstring>

namespace record {

namespace {

// Frames waiting for the encoder; at 1920x1080 each is 8 MB.
constexpr int kFrameBuffers = 4;

using Clock = std::chrono::steady_clock;

} // namespace

Recorder::Recorder(std::unique_ptr<FrameSource> source, ClipSettings settings, RecordOptions options)
    : source_(std::move(source))
    , settings_(std::move(settings))
    , options_(options)
    , queue_(kFrameBuffers) {
    const QSize size = source_->frameSize();
    origin_ = source_->origin();
    settings_.width = size.width();
    settings_.height = size.height();
}

Recorder::~Recorder() {
    finish();
}

bool Recorder::start() {
    writer_ = createClipWriter(settings_.format);
    if (!writer_->open(settings_)) {
        error_ = QString::fromStdString(writer_->error());
        writer_->abandon();
        ended_ = true;
        finished_ = true;
        return false;
    }
    // Both threads start only after the writer has opened, so neither loop ever works with a
    // writer whose open failed.
    capture_ = std::thread([this] { captureLoop(); });
    encode_ = std::thread([this] { encodeLoop(); });
    return true;
}

void Recorder::pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
    wake_.notify_all();
}

void Recorder::resume() {
    std::lock_guard lock(mutex_);
    paused_ = false;
    wake_.notify_all();
}

void Recorder::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    ended_ = true;
    wake_.notify_all();
}

void Recorder::endWith(const QString& why) {
    {
        std::lock_guard lock(mutex_);
        if (!why.isEmpty() && error_.isEmpty()) error_ = why;
        stopRequested_ = true;
        ended_ = true;
        wake_.notify_all();
    }
    if (endedCallback_) endedCallback_();
}

void Recorder::captureLoop() {
    const int fps = settings_.fps;
    // Frame i is due i/fps seconds after base, and the multiplication comes before the division:
    // at 30 fps, frame 3 is due at 3·10⁹/30 ns = 100 ms.
    const auto at = [fps](int64_t index) { return std::chrono::nanoseconds(index * 1'000'000'000LL / fps); };
    int64_t index = 0;
    Clock::time_point base = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopRequested_) {
        if (paused_) {
            const Clock::time_point pausedAt = Clock::now();
            wake_.wait(lock, [this] { return !paused_ || stopRequested_; });
            // The schedule moves on by the paused time: no frame stands for it.
            base += Clock::now() - pausedAt;
            continue;
        }
        // wait_until returns true only when stop or pause came before the frame was due; the loop
        // then checks both flags again. Otherwise the deadline has passed and this frame is taken.
        if (wake_.wait_until(lock, base + at(index), [this] { return stopRequested_ || paused_; })) continue;
        // The frame whose time reaches the duration is not taken: with 2000 ms at 30 fps, at(60)
        // is 2000 ms, so indexes 0 to 59 are recorded.
        if (options_.duration.count() > 0 && at(index) >= options_.duration) {
            // endWith takes mutex_ itself and may run the ended callback, so the lock is released
            // around the call.
            lock.unlock();
            endWith({});
            lock.lock();
            break;
        }
        // The grab and the copy run without mutex_, so pause(), stop() and readers of origin() or
        // error() are not held up by a slow grab.
        lock.unlock();
        QImage picture = source_->grab();
        if (picture.isNull()) {
            endWith(source_->endText());
            lock.lock();
            break;
        }
        {
            std::lock_guard originLock(mutex_);
            origin_ = source_->origin();
        }
        QImage buffer = takeBuffer();
        if (buffer.isNull()) {
            // The encoder is behind: this frame is lost, and counted.
            ++noBuffer_;
        } else {
            // The copy is limited to the smaller row length and row count, so a grabbed picture
            // whose size differs from the buffer is never read or written past its end.
            const qsizetype rowBytes = qMin(buffer.bytesPerLine(), picture.bytesPerLine());
            const int rows = qMin(buffer.height(), picture.height());
            for (int y = 0; y < rows; ++y)
                std::memcpy(buffer.scanLine(y), picture.constScanLine(y), size_t(rowBytes));
            picture = QImage();
            if (options_.pointer || options_.clicks) drawPointer(buffer);
            queue_.offer({std::move(buffer), index});
        }
        ++index;
        // A grab that came later than one interval costs the frames it passed over.
        const int64_t due = (Clock::now() - base) / at(1);
        if (due > index) {
            late_ += due - index;
            index = due;
        }
        index_ = index;
        lock.lock();
    }
    lock.unlock();
    // The queue is closed only after the capture loop has left, because encodeLoop runs as long as
    // take() yields a frame.
    queue_.close();
}

void Recorder::drawPointer(QImage& picture) {
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    if (!cursor || cursor->image.isNull()) return;
    QPainter painter(&picture);
    // The cursor position is a screen position; subtracting the source's origin makes it relative
    // to the frame, and subtracting the hotspot puts the image's tip on that point.
    const QPoint at = cursor->position - source_->origin();
    if (options_.pointer) painter.drawImage(at - cursor->hotspot, cursor->image);
    if (options_.clicks && cursor->buttonsDown) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 200, 0, 220), 3));
        painter.setBrush(QColor(255, 220, 0, 70));
        painter.drawEllipse(at, 18, 18);
    }
}

void Recorder::encodeLoop() {
    while (std::optional<QueuedFrame> frame = queue_.take()) {
        // After a failed write the loop keeps taking frames without writing them, so it still ends
        // when the queue closes.
        if (writeFailed_) continue;
        if (!writer_->addFrame(frame->picture.constBits(), int(frame->picture.bytesPerLine()),
                               frame->index)) {
            writeFailed_ = true;
            queue_.clear();
            endWith(QString::fromStdString(writer_->error()));
            continue;
        }
        ++frames_;
        bytes_ = writer_->bytesWritten();
        giveBack(std::move(frame->picture));
    }
}

QImage Recorder::takeBuffer() {
    std::lock_guard lock(buffersMutex_);
    if (!spareBuffers_.empty()) {
        QImage buffer = std::move(spareBuffers_.back());
        spareBuffers_.pop_back();
        return buffer;
    }
    // No more than kFrameBuffers buffers are ever made; while all of them are queued or being
    // encoded, the capture loop gets a null image.
    if (buffersMade_ >= kFrameBuffers) return {};
    ++buffersMade_;
    return QImage(source_->frameSize(), QImage::Format_RGB32);
}

void Recorder::giveBack(QImage buffer) {
    std::lock_guard lock(buffersMutex_);
    spareBuffers_.push_back(std::move(buffer));
}

bool Recorder::finish() {
    // Later calls, including the one from the destructor, return the first result and do not join
    // or write again.
    if (finished_) return complete_;
    finished_ = true;
    stop();
    if (capture_.joinable()) capture_.join();
    if (encode_.joinable()) encode_.join();
    if (!writer_) return false;
    if (writeFailed_) {
        writer_->abandon();
        return false;
    }
    // With no frame encoded the file is abandoned, and an error is set only if none was recorded
    // before.
    if (frames_ == 0) {
        writer_->abandon();
        std::lock_guard lock(mutex_);
        if (error_.isEmpty()) error_ = QStringLiteral("녹화된 장면이 없습니다");
        return false;
    }
    complete_ = writer_->finish();
    bytes_ = writer_->bytesWritten();
    if (!complete_) {
        writer_->abandon();
        std::lock_guard lock(mutex_);
        error_ = QString::fromStdString(writer_->error());
    }
    return complete_;
}

RecordStats Recorder::stats() const {
    RecordStats s;
    // index_ counts frame intervals with paused time left out: 90 intervals at 30 fps give 3000
    // ms.
    s.elapsedMs = index_ * 1000 / settings_.fps;
    s.bytes = bytes_;
    s.frames = frames_;
    s.dropped = late_ + noBuffer_ + queue_.dropped();
    return s;
}

QPoint Recorder::origin() const {
    std::lock_guard lock(mutex_);
    return origin_;
}

QString Recorder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

QString Recorder::writtenPath() const {
    return writer_ ? QString::fromStdString(writer_->writtenPath()) : QString::fromStdString(settings_.path);
}

} // namespace record
