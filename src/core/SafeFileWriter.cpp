#include "core/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
        return QStringLiteral("디스크 공간이 부족합니다");
    case EDQUOT:
        return QStringLiteral("디스크 사용 한도를 넘었습니다");
    case EACCES:
    case EPERM:
        return QStringLiteral("쓰기 권한이 없습니다");
    case EROFS:
        return QStringLiteral("읽기 전용 디스크입니다");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("폴더가 없습니다");
    case EISDIR:
        return QStringLiteral("같은 이름의 폴더가 있습니다");
    case EIO:
        return QStringLiteral("디스크 입출력 오류입니다");
    case ENAMETOOLONG:
        return QStringLiteral("파일 이름이 너무 깁니다");
    default:
        return QStringLiteral("시스템 오류 %1: %2")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

SafeFileWriter::Result failed(const QString& step, int error) {
    return {false, QStringLiteral("%1 (%2)").arg(step, systemReason(error))};
}

// The file that is really replaced: a symbolic link is followed so the link itself stays.
QString resolvedTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        if (!target.isEmpty()) return target;
    }
    return path;
}

// Opens a new file beside `target` that no one else can have opened; its mode follows the umask.
int createTemporary(const QString& target, QByteArray& tempName) {
    const QFileInfo info(target);
    const QString stem =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempName = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable. The new file is already in place, so a failure here is not
// reported: the caller's data is written and readable.
void syncFolder(const QString& target) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

SafeFileWriter::Result SafeFileWriter::write(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty()) return {false, QStringLiteral("파일 이름이 없습니다.")};
    const QString target = resolvedTarget(path);
    const QByteArray targetName = QFile::encodeName(target);

    QByteArray tempName;
    int fd = createTemporary(target, tempName);
    if (fd < 0) return failed(QStringLiteral("임시 파일을 만들 수 없습니다"), errno);

    const auto abandon = [&](const QString& step) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.constData());
        return failed(step, error);
    };

    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            errno = EISDIR;
            return abandon(QStringLiteral("파일을 바꿀 수 없습니다"));
        }
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root can give a file to another owner; the file then stays the writer's own.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(QStringLiteral("파일 권한을 맞출 수 없습니다"));
    }

    if (!writeAll(fd, bytes)) return abandon(QStringLiteral("디스크에 쓸 수 없습니다"));
    if (::fsync(fd) != 0) return abandon(QStringLiteral("디스크에 기록을 마칠 수 없습니다"));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(QStringLiteral("파일을 닫을 수 없습니다"));
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return abandon(QStringLiteral("파일을 바꿀 수 없습니다"));
    syncFolder(target);
    return {true, {}};
}

} // namespace core
