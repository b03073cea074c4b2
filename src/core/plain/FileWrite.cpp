#include "core/plain/FileWrite.h"

#include "core/plain/StreamWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

FileWriteResult failed(const char* step, int error) {
    return {false, std::string(step) + " (" + fileErrorReason(error) + ")"};
}

FileWriteResult refused(const std::string& reason) {
    return {false, "파일을 바꿀 수 없습니다 (" + reason + ")"};
}

// What stands under the target's name when it is no regular file, in the user's words.
std::string whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "같은 이름의 폴더가 있습니다";
    if (S_ISFIFO(mode)) return "파일이 아니라 이름 있는 파이프(FIFO)입니다";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "파일이 아니라 장치입니다";
    if (S_ISSOCK(mode)) return "파일이 아니라 소켓입니다";
    return "보통 파일이 아닙니다";
}

// A file nobody may write (no write bit at all) is read-only even for root, who could write it
// anyway; otherwise the system's own check for this process decides.
bool writableFile(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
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

// Temporaries are "." + the target's name + ".tmp" + up to seven letters or digits.
bool isOwnTemporaryName(const char* name) {
    const std::string_view text(name);
    if (text.size() < 7 || text[0] != '.') return false;
    const size_t tmp = text.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp < 2) return false;
    const std::string_view suffix = text.substr(tmp + 4);
    if (suffix.empty() || suffix.size() > 7) return false;
    for (const char c : suffix)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Temporaries a killed save left behind are removed once they are a day old: no save runs that
// long, so no one is writing them. Only regular files of this user are touched. A folder is looked
// through at most every ten minutes by one process.
void removeStaleTemporaries(const std::string& folder) {
    constexpr time_t kStaleAfter = 24 * 60 * 60;
    constexpr time_t kLookAgainAfter = 10 * 60;
    static std::mutex mutex;
    static std::map<std::string, time_t> lastLook;
    const time_t now = ::time(nullptr);
    {
        const std::lock_guard lock(mutex);
        auto [at, fresh] = lastLook.try_emplace(folder, now);
        if (!fresh && now - at->second < kLookAgainAfter && now >= at->second) return;
        at->second = now;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOwnTemporaryName(entry->d_name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != self || now - info.st_mtime < kStaleAfter) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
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

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing) {
        if (!S_ISREG(old.st_mode)) return refused(whatItIs(old.st_mode));
        if (!writableFile(target, old)) return refused("쓰기 권한이 없는 파일입니다");
    }
    removeStaleTemporaries(folderOf(target));

    std::string tempName;
    int fd = createTemporary(target, &tempName);
    if (fd < 0) return failed("임시 파일을 만들 수 없습니다", errno);

    const auto abandon = [&](const char* step) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.c_str());
        return failed(step, error);
    };

    if (replacing) {
        // The new file takes the old one's owner and group, or the old file stays: only root may give
        // a file away, and others only to a group of their own.
        struct stat made {};
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            (::fstat(fd, &made) != 0 || made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
            ::close(fd);
            ::unlink(tempName.c_str());
            return refused("파일의 소유자와 그룹을 그대로 둘 수 없습니다");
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
