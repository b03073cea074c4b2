/*
 * A loopback HTTP stub for tests: it listens on a port the system picks, answers a complete
 * request with the fixed body and status, then closes the connection. hits counts answered
 * requests, and request collects the raw bytes received for the test to inspect.
 */
#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// Answers every GET on loopback with one fixed body, and counts the requests.
class TinyHttpServer : public QTcpServer {
public:
    explicit TinyHttpServer(QByteArray body, int status = 200)
        : body_(std::move(body))
        , status_(status) {
        // Port 0 lets the system choose a free port; base() reads it back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request += s->readAll();
                    // Waits for the blank line that ends the headers, so a request split over
                    // several reads is answered once.
                    if (!request.contains("\r\n\r\n")) return;
                    ++hits;
                    s->write("HTTP/1.1 " + QByteArray::number(status_) +
                             " X\r\nContent-Type: text/plain\r\n" + "Content-Length: " +
                             QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

    int hits = 0;
    QByteArray request;

private:
    QByteArray body_;
    int status_;
};
