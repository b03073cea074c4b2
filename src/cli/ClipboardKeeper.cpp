/*
 * Hands a captured picture to a separate keeper process and, inside that process, holds the X
 * clipboard. The caller makes two close-on-exec pipes and forks, and the child re-executes the
 * same executable with "--keep-clipboard", with its standard input and output on those pipes. The
 * caller streams a three-word header (magic, width, height) and then RGB32 rows, closes its end
 * and waits up to ten seconds for "ok". keepClipboard reads that stream, sets the image on the
 * clipboard, answers only once it owns the clipboard, and then serves until another owner appears.
 */
#include "cli/ClipboardKeeper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr quint32 kMagic = 0x42435850; // "PXCB"
constexpr int kReadyTimeoutMs = 10000;

// Loops over partial writes and retries on EINTR. Any other error, or a write of zero bytes,
// returns false.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// A read of zero means the stream ended before `size` bytes arrived, so a truncated picture or
// answer returns false.
bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool handOverToClipboardKeeper(const QImage& picture, QString* why) {
    // RGB32 fixes four bytes per pixel, so each row is width*4 bytes, which is what the keeper
    // reads. For example, a 1920-wide row is 7680 bytes.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    int toKeeper[2], fromKeeper[2];
    if (::pipe2(toKeeper, O_CLOEXEC) != 0) {
        *why = QStringLiteral("클립보드에 복사할 수 없습니다 (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (::pipe2(fromKeeper, O_CLOEXEC) != 0) {
        ::close(toKeeper[0]);
        ::close(toKeeper[1]);
        *why = QStringLiteral("클립보드에 복사할 수 없습니다 (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const pid_t pid = ::fork();
    // Child side. dup2 clears close-on-exec on the new descriptors, so only standard input and
    // output survive the exec. setsid leaves the keeper with no controlling terminal.
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        ::setsid();
        ::dup2(toKeeper[0], STDIN_FILENO);
        ::dup2(fromKeeper[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
        char arg0[] = "pixora";
        char arg1[] = "--keep-clipboard";
        char* args[] = {arg0, arg1, nullptr};
        ::execv("/proc/self/exe", args);
        ::_exit(127);
    }
    ::close(toKeeper[0]);
    ::close(fromKeeper[1]);
    // A negative pid means fork failed; nothing is sent and the function fails.
    bool ok = pid > 0;
    if (ok) {
        // If the keeper exits early, the write then fails with an error instead of the signal
        // ending the capture process.
        std::signal(SIGPIPE, SIG_IGN);
        const quint32 header[3] = {kMagic, quint32(pixels.width()), quint32(pixels.height())};
        ok = writeAll(toKeeper[1], header, sizeof header);
        for (int y = 0; ok && y < pixels.height(); ++y)
            ok = writeAll(toKeeper[1], pixels.constScanLine(y), size_t(pixels.width()) * 4);
    }
    ::close(toKeeper[1]);
    char answer[3] = {};
    if (ok) {
        pollfd wait{fromKeeper[0], POLLIN, 0};
        // poll returns 0 after the timeout. A keeper that exits without answering gives end of
        // stream, so readAll fails.
        ok = ::poll(&wait, 1, kReadyTimeoutMs) == 1 && readAll(fromKeeper[0], answer, 2) &&
             std::memcmp(answer, "ok", 2) == 0;
    }
    ::close(fromKeeper[0]);
    if (!ok) {
        // Ends a keeper that did not confirm, so it does not linger.
        if (pid > 0) ::kill(pid, SIGTERM);
        *why = QStringLiteral("클립보드에 복사할 수 없습니다");
    }
    return ok;
}

int keepClipboard(int& argc, char** argv) {
    quint32 header[3] = {};
    // Rejects a wrong magic and any side outside 1..65535 before allocating.
    if (!readAll(STDIN_FILENO, header, sizeof header) || header[0] != kMagic || header[1] == 0 ||
        header[2] == 0 || header[1] > 65535 || header[2] > 65535)
        return 1;
    QImage pixels(static_cast<int>(header[1]), static_cast<int>(header[2]), QImage::Format_RGB32);
    if (pixels.isNull()) return 1;
    for (int y = 0; y < pixels.height(); ++y)
        if (!readAll(STDIN_FILENO, pixels.scanLine(y), size_t(pixels.width()) * 4)) return 1;
    // The clipboard other programs see is the X one, whatever platform the caller's environment names.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(pixels);
    // Lets the clipboard request reach the server before ownership is checked.
    QCoreApplication::processEvents();
    if (!clipboard->ownsClipboard()) return 1;
    if (!writeAll(STDOUT_FILENO, "ok", 2)) return 1;
    const int null = ::open("/dev/null", O_WRONLY);
    // The caller has closed its read end, so later writes to standard output go to /dev/null
    // instead.
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    // Only the Clipboard mode counts; a change of the selection leaves the keeper running.
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}

} // namespace cli
