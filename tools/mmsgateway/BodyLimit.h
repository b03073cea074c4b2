#pragma once

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

// A request body larger than the limit is refused with 413 as soon as it shows (by its declared
// length, or by the bytes counted so far) and the rest is thrown away unread, so a huge upload never
// grows the gateway. The guard reads each socket before the HTTP server does.
void limitRequestBodies(QTcpSocket* socket, qint64 maxBodyBytes);

// A listening server whose connections get the guard above before anyone else sees them.
template <typename Base> class BodyLimitedServer : public Base {
public:
    BodyLimitedServer(qint64 maxBodyBytes, QObject* parent)
        : Base(parent)
        , maxBodyBytes_(maxBodyBytes) {}
    QTcpSocket* nextPendingConnection() override {
        QTcpSocket* socket = Base::nextPendingConnection();
        if (socket) limitRequestBodies(socket, maxBodyBytes_);
        return socket;
    }

private:
    qint64 maxBodyBytes_;
};
