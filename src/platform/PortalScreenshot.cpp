#include "platform/PortalScreenshot.h"

#include "platform/PortalRequest.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString& kService = portal::kDesktopService;
const QString& kPath = portal::kDesktopPath;
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// Larger than any screen's picture file (a 16K PNG without compression is about 600 MB).
constexpr qint64 kMaxPictureFileBytes = qint64(1) << 30;

// The file the portal wrote for this request, read without trusting the answer: only a regular file
// (no link, FIFO or device, which could block or never end) of this user, written since the request
// began; opened without blocking and read no further than its size and a limit. `fromPortal` tells
// whether the file is such a file, whatever it holds.
QImage readAnswerFile(const QString& file, time_t asked, bool* fromPortal) {
    *fromPortal = false;
    const QByteArray name = QFile::encodeName(file);
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_uid != ::geteuid() ||
        before.st_mtime + 2 < asked)
        return {};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != before.st_ino ||
        opened.st_dev != before.st_dev || opened.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return {};
    }
    *fromPortal = true;
    QByteArray bytes;
    bytes.resize(qsizetype(opened.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Pictures the portal left in the temporary folder are ours to remove; a leftover there can even
// block the next request (some portals always write one fixed file and cannot replace another
// user's). Pictures elsewhere (a desktop may keep them in the user's folders) stay, and so does
// anything the portal did not write for us.
void removeIfTemporary(const QString& file) {
    const QString dir = QFileInfo(file).absolutePath();
    if (dir == QDir::tempPath() || dir == QStringLiteral("/tmp")) QFile::remove(file);
}

bool busy = false;

// The Get of the interface's version that starts the portal service; kept for the whole run.
QDBusPendingCall* wakeCall = nullptr;

QDBusMessage versionQuery() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kScreenshot << QStringLiteral("version");
    return call;
}

// Waits (painting, but taking no input) until `call` is answered or `timeoutMs` have passed.
void waitFor(const QDBusPendingCall& call, int timeoutMs) {
    if (call.isFinished()) return;
    QDBusPendingCallWatcher watcher(call);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void PortalScreenshot::wakeUp() {
    if (wakeCall) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    wakeCall = new QDBusPendingCall(bus.asyncCall(versionQuery(), 30000));
}

bool PortalScreenshot::available() {
    return portal::offers(QDBusConnection::sessionBus(), kService, kScreenshot, 5000);
}

PortalScreenshot::Result PortalScreenshot::take(bool interactive, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || busy) return {busy ? Status::Failed : Status::Unavailable, {}};
    busy = true;
    struct Clear {
        ~Clear() { busy = false; }
    } clear;

    // The portal service may still be starting (with its back ends): wait for it here, painting.
    wakeUp();
    if (wakeCall) {
        waitFor(*wakeCall, timeoutMs);
        if (wakeCall->isFinished() && wakeCall->isError()) {
            const QDBusError::ErrorType type = wakeCall->error().type();
            // Ask again next time: the desktop may start its portal later.
            const bool absent = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface ||
                                type == QDBusError::InvalidArgs || type == QDBusError::UnknownObject;
            delete wakeCall;
            wakeCall = nullptr;
            if (absent) return {Status::Unavailable, {}};
        }
    }

    const time_t asked = ::time(nullptr);
    const QString token = portal::newToken();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), interactive);
    call << QString() << options;
    const portal::Answer answer = portal::request(bus, kService, call, token, timeoutMs);
    switch (answer.outcome) {
    case portal::Answer::Outcome::NoSuchPortal:
        return {Status::Unavailable, {}};
    case portal::Answer::Outcome::Failed:
    case portal::Answer::Outcome::TimedOut:
        return {Status::Failed, {}};
    case portal::Answer::Outcome::Answered:
        break;
    }
    return fromAnswer(answer.code, answer.results, asked);
}

PortalScreenshot::Result PortalScreenshot::fromAnswer(uint code, const QVariantMap& results, time_t asked) {
    if (code == 1) return {Status::Refused, {}};
    if (code != 0) return {Status::Failed, {}};
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {Status::Failed, {}};
    const QString file = uri.toLocalFile();
    bool fromPortal = false;
    QImage image = readAnswerFile(file, asked, &fromPortal);
    if (fromPortal) removeIfTemporary(file);
    if (image.isNull()) return {Status::Failed, {}};
    return {Status::Ok, image};
}

} // namespace platform
