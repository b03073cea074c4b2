#pragma once

// Files that are not regular files, put where a reader expects one: a FIFO (nobody writes into it, so
// a blocking read waits forever), a character device node that never ends (/dev/zero's numbers) and
// a symbolic link to /dev/zero. Readers must refuse each of them at once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace special {

enum class Kind { Fifo, Device, LinkToDevice };

inline const char* name(Kind kind) {
    switch (kind) {
    case Kind::Fifo:
        return "FIFO";
    case Kind::Device:
        return "device";
    case Kind::LinkToDevice:
        return "link to /dev/zero";
    }
    return "?";
}

// Makes `path` (its folder too) the special file `kind`. False when the system refused.
inline bool make(const QString& path, Kind kind) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(native.constData(), 0644) == 0;
    case Kind::Device:
        // The tests run as root; a node of /dev/zero's numbers is a device that never ends.
        return ::mknod(native.constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;
    case Kind::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

inline const Kind all[] = {Kind::Fifo, Kind::Device, Kind::LinkToDevice};

// Ends the test program with a message when the guarded work takes longer than `seconds`: a reader
// that blocks on a FIFO would otherwise hang the test until CTest's own time-out.
class Watchdog {
public:
    Watchdog(const char* what, int seconds)
        : thread_([this, what, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                std::fprintf(stderr, "watchdog: %s did not return within %d s\n", what, seconds);
                std::_Exit(3);
            }
        }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace special
