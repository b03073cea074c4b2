/*
 * Runs a loopback-only HTTP/1.0 listener for delivery reports. start binds a QTcpServer, then
 * moves it to its own QThread, where each connection's request line is read and passed to handle.
 * handle checks this run's token, removes the recipient that expect stored under the report's id,
 * and emits reportArrived. The recipient table is shared between the listener thread and callers
 * of expect and forget, so every access to it holds the mutex.
 */
#include "messaging/DeliveryListener.h"

#include "messaging/HttpClient.h"
#include "messaging/XroshotRecords.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace messaging {

namespace {

// A request whose headers have not ended within this many bytes is answered 413.
constexpr qsizetype kMaxRequestBytes = 8192;

// The status line is repeated as the body, so "200 OK" gives Content-Length 6. The socket closes
// once the bytes are written, and its disconnected signal then deletes it.
void answer(QTcpSocket* socket, const QByteArray& status) {
    socket->write("HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(status.size()) + "\r\nConnection: close\r\n\r\n" + status);
    socket->disconnectFromHost();
}

} // namespace

DeliveryListener::DeliveryListener() {
    // Four random words, each written as eight zero-padded hex digits, make a 32-character token;
    // 0x1a becomes 0000001a.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    for (quint32 w : words)
        token_ += QString::number(w, 16).rightJustified(8, QLatin1Char('0'));
}

DeliveryListener::~DeliveryListener() {
    if (thread_) {
        // The server lives on the listener thread, so it is closed there, and this call waits
        // until that is done. Server and thread are deleted only after the thread has finished.
        QMetaObject::invokeMethod(
            server_, [s = server_] { s->close(); }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        delete server_;
        delete thread_;
    }
}

bool DeliveryListener::start(int port) {
    if (server_) return true;
    auto* server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost, quint16(port))) {
        qCWarning(lcMessaging) << "delivery-report listener could not bind port" << port
                               << server->errorString();
        delete server;
        return false;
    }
    server_ = server;
    // With port 0 the system picks a port; this records the one actually bound.
    port_ = server->serverPort();
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("delivery-reports"));
    server->moveToThread(thread_);
    connect(server, &QTcpServer::newConnection, server, [this, server] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A client still connected after ten seconds is cut off; the timer dies with the
            // socket.
            QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                // Some senders end their lines with a bare LF; the request line is all that is read.
                if (!buffer->contains("\r\n\r\n") && !buffer->contains("\n\n")) {
                    if (buffer->size() > kMaxRequestBytes) answer(socket, "413 Request Too Large");
                    return;
                }
                // Only the request line counts: "GET /dlr?... HTTP/1.0" splits into exactly three
                // words, the middle one the target.
                const QList<QByteArray> words = buffer->left(buffer->indexOf('\n')).trimmed().split(' ');
                buffer->clear();
                if (words.size() != 3 || words[0] != "GET") {
                    answer(socket, "405 Method Not Allowed");
                    return;
                }
                answer(socket, handle(words[1]) ? "200 OK" : "403 Forbidden");
            });
        }
    });
    thread_->start();
    return true;
}

QString DeliveryListener::reportUrl(qint64 id) const {
    return QStringLiteral("http://127.0.0.1:%1/dlr?t=%2&id=%3&type=%d").arg(port_).arg(token_).arg(id);
}

void DeliveryListener::expect(qint64 id, const QString& name, const QString& hp) {
    QMutexLocker lock(&mutex_);
    recipients_.insert(id, name + QLatin1Char('(') + hp + QLatin1Char(')'));
}

void DeliveryListener::forget(qint64 id) {
    QMutexLocker lock(&mutex_);
    recipients_.remove(id);
}

bool DeliveryListener::handle(const QByteArray& target) {
    const QUrl url(QString::fromLatin1(target));
    const QUrlQuery query(url);
    if (url.path() != QLatin1String("/dlr") || query.queryItemValue(QStringLiteral("t")) != token_)
        return false;
    bool idOk = false, typeOk = false;
    const qint64 id = query.queryItemValue(QStringLiteral("id")).toLongLong(&idOk);
    const int type = query.queryItemValue(QStringLiteral("type")).toInt(&typeOk);
    // A report with an unreadable id or type, or a type outside the mask (8 & 19 is 0), is still
    // answered 200 but produces nothing.
    if (!idOk || !typeOk || !(type & kReportMask)) return true;
    QString who;
    {
        QMutexLocker lock(&mutex_);
        // take removes the entry, so only the first report for an id is announced.
        who = recipients_.take(id);
    }
    if (who.isEmpty()) return true; // unknown or already reported
    // Only type 1 counts as delivered; 2, 16 or any type sharing a bit with the mask, such as 3,
    // is reported as undelivered with its number.
    if (type == 1)
        emit reportArrived(kResultOk, QStringLiteral("전달 완료: %1").arg(who));
    else
        emit reportArrived(kResultUndelivered,
                           QStringLiteral("전달 실패: %1 (보고 유형 %2)").arg(who).arg(type));
    return true;
}

} // namespace messaging
