#include "core/plain/FileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

std::string systemReason(int error) {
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
        return "시스템 오류 " + std::to_string(error) + ": " + std::strerror(error);
    }
}

FileWriteResult failed(const char* step, int error) {
    return {false, std::string(step) + " (" + systemReason(error) + ")"};
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that is really replaced: a symbolic link is followed so the link itself stays. A link to
// a file not there yet names that file.
std::string resolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    target[n] = '\0';
    if (target[0] == '/') return target;
    return folderOf(path) + "/" + target;
}

// Opens a new file beside `target` that no one else can have opened; its mode follows the umask.
int createTemporary(const std::string& target, std::string* tempName) {
    const std::string stem = folderOf(target) + "/." + nameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned int random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            random = unsigned(::getpid()) * 2654435761u + unsigned(attempt);
        std::string suffix;
        for (; random > 0 || suffix.empty(); random /= 36)
            suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[random % 36];
        *tempName = stem + suffix;
        const int fd = ::open(tempName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, size_t left) {
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Makes the rename itself durable. The new file is already in place, so a failure here is not
// reported: the caller's data is written and readable.
void syncFolder(const std::string& target) {
    const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileWriteResult writeFileSafely(const std::string& path, const void* data, size_t size) {
    if (path.empty()) return {false, "파일 이름이 없습니다."};
    const std::string target = resolvedTarget(path);

    std::string tempName;
    int fd = createTemporary(target, &tempName);
    if (fd < 0) return failed("임시 파일을 만들 수 없습니다", errno);

    const auto abandon = [&](const char* step) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.c_str());
        return failed(step, error);
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            errno = EISDIR;
            return abandon("파일을 바꿀 수 없습니다");
        }
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root can give a file to another owner; the file then stays the writer's own.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) return abandon("파일 권한을 맞출 수 없습니다");
    }

    if (!writeAll(fd, static_cast<const char*>(data), size)) return abandon("디스크에 쓸 수 없습니다");
    if (::fsync(fd) != 0) return abandon("디스크에 기록을 마칠 수 없습니다");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("파일을 닫을 수 없습니다");
    if (::rename(tempName.c_str(), target.c_str()) != 0) return abandon("파일을 바꿀 수 없습니다");
    syncFolder(target);
    return {true, {}};
}

} // namespace core
