#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A real small disk: a tmpfs of `bytes` mounted on a fresh folder while the object lives, so a write
// fails with ENOSPC as on a full disk. Needs the right to mount (the tests run as root); `error()`
// says why when mounting failed.
class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) {
        const QByteArray where = QFile::encodeName(base_.path());
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(base_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString error() const { return error_; }
    QString path() const { return base_.path(); }
    QString filePath(const QString& name) const { return base_.filePath(name); }

    // Takes every free block with a file named `name` (removed again by `free`).
    void fill(const QString& name = QStringLiteral("filler")) {
        const int fd =
            ::open(QFile::encodeName(filePath(name)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last partial block too.
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    void free(const QString& name = QStringLiteral("filler")) { QFile::remove(filePath(name)); }

private:
    QTemporaryDir base_;
    bool mounted_ = false;
    QString error_;
};
