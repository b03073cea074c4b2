#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace core {

// How reading a file the program did not make itself ended.
enum class OutsideReadStatus {
    Ok,
    Missing,    // no such file
    NotRegular, // a folder, FIFO, socket or device (also through a symbolic link)
    TooLarge,   // more bytes than the caller's limit; counted while reading, not taken from the size
    Failed,     // open or read failed; `error` holds errno
};

struct OutsideReadResult {
    OutsideReadStatus status = OutsideReadStatus::Failed;
    int error = 0; // errno of the failing call, for Failed
};

// Reads a file from outside the program (the user's home, a browser profile, a template someone sent)
// so that no such file can stop or swamp the program: it is opened without blocking (a FIFO without a
// writer or a device never waits), only a regular file is read (checked on the open descriptor, so a
// file swapped after the check is refused too), and reading stops as soon as more than `limit` bytes
// arrive, whatever size the file claims. Each piece read is handed to `sink`. `path` is in the file
// system's encoding. Safe to call from any thread.
OutsideReadResult readOutsideFile(const std::string& path, size_t limit,
                                  const std::function<void(const char* data, size_t size)>& sink);

// The same into a string; `out` holds nothing unless the status is Ok.
OutsideReadResult readOutsideFile(const std::string& path, size_t limit, std::string& out);

} // namespace core
