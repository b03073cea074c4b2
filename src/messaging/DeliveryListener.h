#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class QTcpServer;
class QThread;

namespace messaging {

// Receives the gateways' delivery reports: a tiny HTTP listener on 127.0.0.1 only, on a thread of
// its own so reports are taken while the GUI thread waits in a send. Each report address carries
// a random token of this run; requests without it are answered 403 and dropped.
class DeliveryListener : public QObject {
    Q_OBJECT
public:
    DeliveryListener();
    ~DeliveryListener() override;

    // Starts listening (once); `port` 0 takes a free port. False when the port cannot be bound.
    bool start(int port);
    int port() const { return port_; }

    // The address a gateway calls for the message `id`; "%d" stands for the report type.
    QString reportUrl(qint64 id) const;
    // Remembers who message `id` went to, for the text of its report.
    void expect(qint64 id, const QString& name, const QString& hp);
    // Drops message `id`: it was never taken by the gateway.
    void forget(qint64 id);

    // The report types: 1 delivered, 2 failed, 16 refused by the message centre. Only these final
    // ones are asked for and turned into results.
    static constexpr int kReportMask = 1 | 2 | 16;

signals:
    // Emitted on the listener's thread.
    void reportArrived(qint32 code, const QString& text);

private:
    // False when the request is not a report of this run.
    bool handle(const QByteArray& target);

    QThread* thread_ = nullptr;
    QTcpServer* server_ = nullptr;
    QString token_;
    int port_ = 0;
    mutable QMutex mutex_;
    QHash<qint64, QString> recipients_;
};

} // namespace messaging
