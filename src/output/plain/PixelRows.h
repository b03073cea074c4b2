#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace output {

// Rows that arrive while the encoders already run (a screen read band by band): readers wait for the
// rows they need.
class RowGate {
public:
    // Rows [0, rows) are in place.
    void open(int rows) {
        {
            std::lock_guard lock(mutex_);
            ready_ = rows;
        }
        changed_.notify_all();
    }
    // No more rows will come.
    void fail() {
        {
            std::lock_guard lock(mutex_);
            failed_ = true;
        }
        changed_.notify_all();
    }
    // Waits until rows [0, rows) are in place; false when they never will be.
    bool waitFor(int rows) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready_ >= rows || failed_; });
        return ready_ >= rows;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int ready_ = 0;
    bool failed_ = false;
};

// Pixels as the encoders read them: `height` rows of `width` 32-bit words laid out B, G, R, X in
// memory (Qt's Format_RGB32 on a little-endian machine, and an X server's 24-bit colour screen),
// each row `bytesPerLine` bytes after the one before. The fourth byte is ignored. With a `gate`, rows
// are read only once it has opened them.
struct PixelRows {
    const unsigned char* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;
    int height = 0;
    const RowGate* gate = nullptr;

    const unsigned char* row(int y) const { return bits + bytesPerLine * y; }
    bool empty() const { return !bits || width <= 0 || height <= 0; }
    // False when the rows up to `end` (exclusive) will never come.
    bool waitFor(int end) const { return !gate || gate->waitFor(end); }
};

} // namespace output
