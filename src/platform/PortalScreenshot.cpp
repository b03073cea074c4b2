#include "platform/PortalScreenshot.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Receives the Response signal of one request object.
class ResponseCatcher : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;
    QEventLoop* loop = nullptr;

public slots:
    void onResponse(uint response, const QVariantMap& values) {
        answered = true;
        code = response;
        results = values;
        if (loop) loop->quit();
    }
};

// The request object the portal will create for `token` on this connection.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Introspection tells whether the interface is there without starting a screenshot.
    const QDBusMessage reply = bus.call(versionQuery(), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

PortalScreenshot::Result PortalScreenshot::take(bool interactive, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || busy) return {busy ? Status::Failed : Status::Unavailable, {}};
    busy = true;
    struct Clear {
        ~Clear() { busy = false; }
    } clear;

    // A request that itself starts the portal service has been seen to wait the bus's whole time-out
    // for its answer; once the service answers a plain query, requests are answered at once.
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

    const QString token = QStringLiteral("pixora%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QRandomGenerator::global()->generate());
    QString path = requestPath(bus, token);
    ResponseCatcher catcher;
    QEventLoop loop;
    catcher.loop = &loop;
    // Subscribe before asking, so an answer that comes at once is not missed.
    bus.connect(kService, path, kRequest, QStringLiteral("Response"), &catcher,
                SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), interactive);
    call << QString() << options;
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    bool callFailed = false;
    bool unknownService = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError()) {
            callFailed = true;
            const QDBusError::ErrorType type = reply.error().type();
            unknownService = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface ||
                             type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject;
            loop.quit();
            return;
        }
        // Older portals ignore the token and choose the request object themselves.
        const QString handle = reply.value().path();
        if (handle != path && !catcher.answered) {
            bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), &catcher,
                           SLOT(onResponse(uint, QVariantMap)));
            path = handle;
            bus.connect(kService, path, kRequest, QStringLiteral("Response"), &catcher,
                        SLOT(onResponse(uint, QVariantMap)));
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The window keeps painting; user input waits, so no second capture starts meanwhile.
    if (!catcher.answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
    bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), &catcher,
                   SLOT(onResponse(uint, QVariantMap)));

    if (callFailed) return {unknownService ? Status::Unavailable : Status::Failed, {}};
    if (!catcher.answered) return {Status::Failed, {}};
    if (catcher.code == 1) return {Status::Refused, {}};
    if (catcher.code != 0) return {Status::Failed, {}};
    const QUrl uri(catcher.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {Status::Failed, {}};
    const QString file = uri.toLocalFile();
    QImage image = readPicture(file);
    removeIfTemporary(file);
    if (image.isNull()) return {Status::Failed, {}};
    return {Status::Ok, image};
}

} // namespace platform

#include "PortalScreenshot.moc"
