/*
 * Finds a page open in a locally running browser by asking each debug port's target list over
 * HTTP. The ports come from settings. Each fetch waits in a local event loop, and its answer is
 * filtered down to page targets with addresses the program opens. The search stops at the first
 * port that yields such a page.
 */
#include "web/RunningBrowser.h"

#include "core/SiteAddresses.h"
#include "web/TWebBrowser.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

namespace web {

// For "9222, 9333;9222 x 0": "x" and 0 are dropped, and so is the second 9222, giving [9222,
// 9333]. Values of 65536 and above are also dropped. When nothing is left, the list is [9222].
QList<quint16> debugPorts() {
    const QString text = core::SiteAddresses::setting(QStringLiteral("Web"), QStringLiteral("DebugPorts"));
    QList<quint16> ports;
    for (const QString& part :
         text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint port = part.toUInt(&ok);
        if (ok && port > 0 && port < 65536 && !ports.contains(quint16(port))) ports << quint16(port);
    }
    if (ports.isEmpty()) ports << 9222;
    return ports;
}

// An answer that is not a JSON array gives an empty list. Only targets of type "page" with http,
// https or file addresses are kept, in the order the endpoint listed them.
QList<RunningPage> parseTargetList(const QByteArray& json, quint16 port) {
    QList<RunningPage> pages;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray()) return pages;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject target = v.toObject();
        if (target.value(QStringLiteral("type")).toString() != QLatin1String("page")) continue;
        const QUrl url(target.value(QStringLiteral("url")).toString());
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
            scheme != QLatin1String("file"))
            continue;
        pages << RunningPage{url, target.value(QStringLiteral("title")).toString(), port};
    }
    return pages;
}

namespace {

// Waits for whichever comes first, the reply or the timer. User input is held back meanwhile, so
// no click can start a handler inside the wait. A body is returned only for a finished reply
// without error; the reply is aborted and deleted either way.
std::optional<QByteArray> fetchTargetList(QNetworkAccessManager& manager, quint16 port, int timeoutMs) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<QByteArray> body;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) body = reply->readAll();
    reply->abort();
    reply->deleteLater();
    return body;
}

} // namespace

// running becomes true for any answer that is a JSON array, even one without usable pages. Ports
// after the first one with a page are not asked.
BrowserSearch searchRunningBrowser(const QList<quint16>& ports, int timeoutMs) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy); // the endpoint is on this machine, never behind a proxy
    BrowserSearch search;
    for (quint16 port : ports) {
        const std::optional<QByteArray> body = fetchTargetList(manager, port, timeoutMs);
        if (!body) continue;
        if (QJsonDocument::fromJson(*body).isArray()) search.running = true;
        const QList<RunningPage> pages = parseTargetList(*body, port);
        if (!pages.isEmpty()) {
            search.page = pages.first();
            break;
        }
    }
    return search;
}

std::optional<RunningPage> findRunningPage(const QList<quint16>& ports, int timeoutMs) {
    return searchRunningBrowser(ports, timeoutMs).page;
}

// Uses the ports from settings and the default timeout.
std::optional<RunningPage> FindIeBrowser() {
    return findRunningPage(debugPorts());
}

} // namespace web
