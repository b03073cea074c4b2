#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// The checked writer for files that grow while a program runs (recordings): every write is checked,
// and what was written before a failure stays readable.
//
// A new file is written under its own name from the first byte, so a process that is killed leaves
// everything written so far in place. An existing file is never touched until the new one is
// complete: the bytes go to a visible sibling ("clip.part.mp4") that finish() renames over it; after
// a failure that sibling keeps what was written. `path` is in the file system's encoding; messages
// are Korean sentences (UTF-8) naming the step that failed and the system's reason.
class StreamFileWriter {
public:
    StreamFileWriter() = default;
    ~StreamFileWriter();
    StreamFileWriter(const StreamFileWriter&) = delete;
    StreamFileWriter& operator=(const StreamFileWriter&) = delete;

    bool open(const std::string& path);
    bool write(const void* data, size_t size);
    // Moves the write position (for formats that fill in their header at the end).
    bool seek(int64_t offset);
    // Syncs, closes and puts the file under its name.
    bool finish();
    // Closes after a failure, keeping what was written.
    void close();
    // Closes and removes the file (a temporary of the caller's own).
    void discard();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The file holding the bytes: the target, or the sibling while an old file waits to be replaced.
    const std::string& writtenPath() const { return writing_; }
    int64_t size() const { return size_; }

private:
    bool fail(const char* step, int error);

    int fd_ = -1;
    std::string target_;
    std::string writing_;
    std::string error_;
    int64_t position_ = 0;
    int64_t size_ = 0;
};

// A Korean sentence for a system error number of a file operation.
std::string fileErrorReason(int error);

} // namespace core
