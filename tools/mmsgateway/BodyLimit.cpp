#include "BodyLimit.h"

#include <QTimer>

#include <memory>

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr int kDrainMs = 3000;

struct Guard {
    QByteArray header;    // the current request's header, while it is coming in
    qint64 bodySeen = 0;  // bytes after the header
    qint64 declared = -1; // Content-Length, when given
    bool refused = false;
};

qint64 contentLength(const QByteArray& header) {
    for (const QByteArray& line : header.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qint64 value = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok ? value : -1;
    }
    return -1;
}

void refuse(QTcpSocket* socket, Guard& guard) {
    guard.refused = true;
    const QByteArray text = "Request body too large";
    socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    // Closing now, with the client still sending, would reset the connection and lose the answer:
    // the rest is read and dropped for a while, then the connection ends.
    QTimer::singleShot(kDrainMs, socket, [socket] { socket->abort(); });
}

} // namespace

void limitRequestBodies(QTcpSocket* socket, qint64 maxBodyBytes) {
    auto guard = std::make_shared<Guard>();
    // The HTTP server takes every byte on each readyRead, so what is available here is new.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, guard, maxBodyBytes] {
        Guard& g = *guard;
        if (g.refused) {
            socket->readAll(); // dropped: the server never sees the rest
            return;
        }
        qint64 fresh = socket->bytesAvailable();
        if (g.declared < 0 && g.bodySeen == 0) {
            const QByteArray peeked = socket->peek(qMin<qint64>(fresh, kMaxHeaderBytes));
            const qsizetype before = g.header.size();
            g.header += peeked;
            const qsizetype end = g.header.indexOf("\r\n\r\n");
            if (end < 0) {
                if (g.header.size() > kMaxHeaderBytes) refuse(socket, g);
                fresh = 0;
            } else {
                g.declared = contentLength(g.header.left(end));
                fresh -= end + 4 - before;
                g.header.clear();
                if (g.declared < 0) g.declared = 0; // chunked or none: counted below
            }
        }
        g.bodySeen += fresh;
        if (g.declared > maxBodyBytes || g.bodySeen > maxBodyBytes) {
            socket->readAll();
            refuse(socket, g);
        }
    });
    // An answer ends the request: the next one starts with its header.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [guard] {
        if (guard->refused) return; // the refusal's own answer
        *guard = Guard{};
    });
}
