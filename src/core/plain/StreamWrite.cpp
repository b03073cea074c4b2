/*
 * Implements the checked writer for growing files. open() picks where the bytes go: the target
 * itself when no file is there, otherwise the first free ".part" sibling. write() and seek() move
 * the descriptor and track the current position and the largest extent written. finish() syncs,
 * closes and renames the sibling over the target. Every failure passes through fail(), which keeps
 * only the first message, and once a message is set write(), seek() and finish() refuse.
 * fileErrorReason() turns an errno into the sentence those messages carry.
 */
#include "core/plain/StreamWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

// EFBIG shares the disk-full sentence because it is what a write past the file-size limit returns
// once prepareProcess() has set SIGXFSZ to be ignored.
std::string fileErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
        return "디스크 공간이 부족합니다";
    case EDQUOT:
        return "디스크 사용 한도를 넘었습니다";
    case EACCES:
    case EPERM:
        return "쓰기 권한이 없습니다";
    case EROFS:
        return "읽기 전용 디스크입니다";
    case ENOENT:
    case ENOTDIR:
        return "폴더가 없습니다";
    case EISDIR:
        return "같은 이름의 폴더가 있습니다";
    case EIO:
        return "디스크 입출력 오류입니다";
    case ENAMETOOLONG:
        return "파일 이름이 너무 깁니다";
    default:
        // Any other number is shown with its value and strerror's text.
        return "시스템 오류 " + std::to_string(error) + ": " + std::strerror(error);
    }
}

namespace {

// "folder/clip.mp4" -> "folder/clip.part.mp4", then "clip.part2.mp4" and on while taken.
std::string siblingName(const std::string& target, int n) {
    const size_t slash = target.rfind('/');
    const size_t dot = target.rfind('.');
    // A dot counts only after the last slash and not as the first character of the name, so
    // "dir.v2/clip" gives "dir.v2/clip.part" and "a/.hidden" gives "a/.hidden.part".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? target.substr(0, dot) : target;
    const std::string extension = hasExtension ? target.substr(dot) : std::string();
    return stem + ".part" + (n > 1 ? std::to_string(n) : std::string()) + extension;
}

} // namespace

StreamFileWriter::~StreamFileWriter() {
    close();
}

// Always returns false so callers can write `return fail(...)`. A later failure, such as a close
// after a failed write, never replaces the first cause.
bool StreamFileWriter::fail(const char* step, int error) {
    if (error_.empty()) error_ = std::string(step) + " (" + fileErrorReason(error) + ")";
    return false;
}

bool StreamFileWriter::open(const std::string& path) {
    close();
    error_.clear();
    target_ = path;
    position_ = size_ = 0;
    struct stat old {};
    // stat follows symbolic links. A folder at the path is refused with EISDIR before anything is
    // created.
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail("파일을 만들 수 없습니다", EISDIR);
    if (!exists) {
        writing_ = path;
        // O_EXCL makes a file that appeared after the stat answer EEXIST, which falls through to
        // the sibling names.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) return fail("파일을 만들 수 없습니다", errno);
    }
    // Each sibling is also opened with O_EXCL, so an existing ".part" file is skipped and never
    // overwritten. Any error other than EEXIST ends the search at once.
    for (int n = 1; n < 1000; ++n) {
        writing_ = siblingName(path, n);
        fd_ = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) return fail("파일을 만들 수 없습니다", errno);
    }
    return fail("파일을 만들 수 없습니다", EEXIST);
}

bool StreamFileWriter::write(const void* data, size_t size) {
    if (fd_ < 0 || failed()) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that reports zero bytes counts as a full disk (ENOSPC), so the loop cannot spin
        // forever.
        if (n <= 0) return fail("디스크에 쓸 수 없습니다", n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= size_t(n);
        position_ += n;
        // size_ is the largest position reached, so seeking back to fill in a header and writing
        // there does not shrink it.
        if (position_ > size_) size_ = position_;
    }
    return true;
}

bool StreamFileWriter::seek(int64_t offset) {
    if (fd_ < 0 || failed()) return false;
    if (::lseek(fd_, off_t(offset), SEEK_SET) < 0) return fail("디스크에 쓸 수 없습니다", errno);
    // Only the position moves. size_ grows only when bytes are actually written past the old end.
    position_ = offset;
    return true;
}

bool StreamFileWriter::finish() {
    if (fd_ < 0 || failed()) return false;
    // The sync comes before the rename, so the old file is replaced only by bytes already on disk.
    if (::fsync(fd_) != 0) return fail("디스크에 기록을 마칠 수 없습니다", errno);
    const int closed = ::close(fd_);
    // The descriptor is dropped even when close fails, because it cannot be used again.
    fd_ = -1;
    if (closed != 0) return fail("파일을 닫을 수 없습니다", errno);
    if (writing_ != target_) {
        // If the rename fails, the sibling keeps the data and writing_ still names it for
        // writtenPath().
        if (::rename(writing_.c_str(), target_.c_str()) != 0) return fail("파일을 바꿀 수 없습니다", errno);
        writing_ = target_;
    }
    return true;
}

// Errors are ignored here. The bytes stay under writing_, which still names them.
void StreamFileWriter::close() {
    if (fd_ < 0) return;
    ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
}

void StreamFileWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Removes whichever file the bytes were going to, whether the target or the sibling.
    if (!writing_.empty()) ::unlink(writing_.c_str());
    writing_.clear();
}

} // namespace core
