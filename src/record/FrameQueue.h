#pragma once

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace record {

struct QueuedFrame {
    QImage picture;
    int64_t index = 0; // frame intervals since the start, paused time left out
};

// Frames between the capture thread and the encoder: a fixed number at most. A frame that finds the
// queue full is dropped and counted, so an encoder that falls behind costs frames, never memory.
class FrameQueue {
public:
    explicit FrameQueue(size_t capacity)
        : capacity_(capacity) {}

    // False (and counted) when the queue is full.
    bool offer(QueuedFrame frame) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            if (frames_.size() >= capacity_) {
                ++dropped_;
                return false;
            }
            frames_.push_back(std::move(frame));
        }
        ready_.notify_one();
        return true;
    }

    // The next frame; nothing once the queue is closed and empty.
    std::optional<QueuedFrame> take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !frames_.empty() || closed_; });
        if (frames_.empty()) return std::nullopt;
        QueuedFrame frame = std::move(frames_.front());
        frames_.pop_front();
        return frame;
    }

    // No more frames will come; take() empties what is there, then answers nothing.
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

    // Throws away what waits (after the encoder failed).
    void clear() {
        std::lock_guard lock(mutex_);
        frames_.clear();
    }

    int64_t dropped() const {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QueuedFrame> frames_;
    size_t capacity_;
    int64_t dropped_ = 0;
    bool closed_ = false;
};

} // namespace record
