#include "platform/PortalScreenshot.h"

#include "platform/PortalRequest.h"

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

namespace platform {

namespace {

const QString& kService = portal::kDesktopService;
const QString& kPath = portal::kDesktopPath;
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

QImage readPicture(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Pictures the portal left in the temporary folder are ours to remove; a leftover there can even
// block the next request (some portals always write one fixed file and cannot replace another
// user's). Pictures elsewhere (a desktop may keep them in the user's folders) stay.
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
    if (answer.code == 1) return {Status::Refused, {}};
    if (answer.code != 0) return {Status::Failed, {}};
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {Status::Failed, {}};
    const QString file = uri.toLocalFile();
    QImage image = readPicture(file);
    removeIfTemporary(file);
    if (image.isNull()) return {Status::Failed, {}};
    return {Status::Ok, image};
}

} // namespace platform
