/*
 * Reads a regular file in 64 KiB chunks, hands each chunk to a sink, and fails once the running
 * total passes the limit. The path is checked with stat before opening, and the opened descriptor
 * again with fstat. A name swapped for a device or FIFO in between is therefore still refused. The
 * string overload collects the chunks and empties its output on any failure.
 */
#include "core/plain/OutsideFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

OutsideReadResult failure(OutsideReadStatus status, int error = 0) {
    return OutsideReadResult{status, error};
}

// Closes the descriptor on every return path of readOutsideFile.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

OutsideReadResult readOutsideFile(const std::string& path, size_t limit,
                                  const std::function<void(const char* data, size_t size)>& sink) {
    // A look before opening, so a device is never opened at all (opening some has effects of its own).
    struct stat before {};
    // ENOTDIR counts as missing: a path through something that is not a folder names no file.
    if (::stat(path.c_str(), &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? failure(OutsideReadStatus::Missing)
                                                   : failure(OutsideReadStatus::Failed, errno);
    if (!S_ISREG(before.st_mode)) return failure(OutsideReadStatus::NotRegular);

    Descriptor file;
    // O_NONBLOCK keeps the open from waiting, and O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return errno == ENOENT ? failure(OutsideReadStatus::Missing)
                               : failure(OutsideReadStatus::Failed, errno);
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0) return failure(OutsideReadStatus::Failed, errno);
    if (!S_ISREG(opened.st_mode)) return failure(OutsideReadStatus::NotRegular);

    char buffer[64 * 1024];
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure(OutsideReadStatus::Failed, errno);
        }
        if (got == 0) break;
        total += size_t(got);
        // The check comes before the sink, so a chunk that crosses the limit is never passed on,
        // though earlier chunks were. With limit 100, a 150-byte file hands over nothing.
        if (total > limit) return failure(OutsideReadStatus::TooLarge);
        sink(buffer, size_t(got));
    }
    return OutsideReadResult{OutsideReadStatus::Ok, 0};
}

OutsideReadResult readOutsideFile(const std::string& path, size_t limit, std::string& out) {
    out.clear();
    const OutsideReadResult result =
        readOutsideFile(path, limit, [&out](const char* data, size_t size) { out.append(data, size); });
    if (result.status != OutsideReadStatus::Ok) out.clear();
    return result;
}

} // namespace core
