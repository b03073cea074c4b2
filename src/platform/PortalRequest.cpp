/*
 * Implements the request and response pattern of desktop portals. A method call returns a request
 * object path, and the real result arrives later as that object's Response signal. request()
 * predicts the path from the connection's unique name and the token, subscribes first, and sends
 * the call asynchronously. It then runs a local event loop until a Response, a call error or the
 * timeout; ResponseCatcher carries the answer out of the slot. offers() probes an interface by
 * reading its version property with the same bounded wait.
 */
#include "platform/PortalRequest.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

namespace platform::portal {

namespace {

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Receives the Response signal of one request object.
class ResponseCatcher : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    // Stays 2 until a Response arrives, matching the Answer meaning "ended another way".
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

// The request object the portal makes for `token` on this connection.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // A unique name such as ":1.42" becomes "1_42": the leading colon is dropped and dots turn
    // into underscores.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kDesktopPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

} // namespace

QString newToken() {
    // The process id plus a random number keep tokens apart across concurrent requests and
    // processes.
    return QStringLiteral("pixora%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate());
}

bool offers(QDBusConnection bus, const QString& service, const QString& interface, int timeoutMs) {
    if (!bus.isConnected()) return false;
    QDBusMessage query = QDBusMessage::createMethodCall(
        service, kDesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    query << interface << QStringLiteral("version");
    QDBusPendingCallWatcher watcher(bus.asyncCall(query, timeoutMs));
    // The timer bounds the wait to timeoutMs. If it fires first, the watcher is unfinished and the
    // result is false.
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return watcher.isFinished() && !watcher.isError();
}

Answer request(QDBusConnection bus, const QString& service, const QDBusMessage& call, const QString& token,
               int timeoutMs) {
    QString path = requestPath(bus, token);
    ResponseCatcher catcher;
    QEventLoop loop;
    catcher.loop = &loop;
    const auto listen = [&](const QString& at) {
        bus.connect(service, at, kRequest, QStringLiteral("Response"), &catcher,
                    SLOT(onResponse(uint, QVariantMap)));
    };
    const auto stopListening = [&](const QString& at) {
        bus.disconnect(service, at, kRequest, QStringLiteral("Response"), &catcher,
                       SLOT(onResponse(uint, QVariantMap)));
    };
    // Subscribe before asking, so an answer that comes at once is not missed.
    listen(path);

    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    Answer answer;
    bool callFailed = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        QDBusPendingReply<QDBusObjectPath> reply = watcher;
        // Errors meaning nobody serves the method become NoSuchPortal; any other error becomes
        // Failed. Either way the wait ends at once.
        if (reply.isError()) {
            callFailed = true;
            const QDBusError::ErrorType type = reply.error().type();
            const bool absent = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface ||
                                type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject;
            answer.outcome = absent ? Answer::Outcome::NoSuchPortal : Answer::Outcome::Failed;
            loop.quit();
            return;
        }
        // Older portals ignore the token and choose the request object themselves.
        const QString handle = reply.value().path();
        // The subscription moves to the returned path only while no Response has been caught yet.
        if (handle != path && !catcher.answered) {
            stopListening(path);
            path = handle;
            listen(path);
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The wait is skipped when the Response was already delivered.
    if (!catcher.answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The subscription is dropped before the catcher on the stack is destroyed.
    stopListening(path);

    // A caught Response wins over a call error or the timer.
    if (catcher.answered) return {Answer::Outcome::Answered, catcher.code, catcher.results};
    if (callFailed) return answer;
    // Neither a Response nor an error arrived within timeoutMs.
    return {Answer::Outcome::TimedOut, 2, {}};
}

} // namespace platform::portal

#include "PortalRequest.moc"
