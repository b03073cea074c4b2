#pragma once

#include <cstddef>
#include <string>

namespace core {

// The checked file writing behind SafeFileWriter, for programs without Qt (the quick path of the
// `pixora` command); see SafeFileWriter for what it promises. `path` is in the file system's
// encoding. On failure `error` is a Korean sentence (UTF-8) naming the step that failed and the
// system's reason.
struct FileWriteResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

[[nodiscard]] FileWriteResult writeFileSafely(const std::string& path, const void* data, size_t size);

} // namespace core
