#pragma once

#include <QDateTime>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>

// The MMS gateway: a multipart `sendmms` interface in the style of the open-source SMS gateways
// (and their text `sendsms` interface, so demonstrations need no other gateway),
// with accounts, a message store that can be listed, reservations, delivery reports to the
// sender's dlr-url and failures on demand. Listens on 127.0.0.1 only. The exchange is described
// in docs/messaging-gateway.md.
class MmsGateway : public QObject {
    Q_OBJECT
public:
    struct Options {
        QHash<QString, QString> accounts;   // user -> password
        QSet<QString> refusedNumbers;       // answered 400 "Number refused"
        QSet<QString> failingNumbers;       // answered 500
        QSet<QString> slowNumbers;          // accepted, but only after slowMs
        QSet<QString> undeliverableNumbers; // accepted; the delivery report says failed
        int slowMs = 5000;
        int reportDelayMs = 200;
        // Larger request bodies are refused with 413 and never buffered (three 5 MB images fit).
        qint64 maxBodyBytes = 20 * 1024 * 1024;
    };

    struct StoredImage {
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };
    struct StoredMessage {
        int id = 0;
        QString service; // "sendmms" or "sendsms"
        QString user, from, to, subject, text, account;
        int deferredMinutes = 0;
        QDateTime received, due;
        QList<StoredImage> images;
        QString status; // "reserved", "queued", "delivered", "failed"
    };

    explicit MmsGateway(Options options, QObject* parent = nullptr);

    // Serves https with the PEM certificate and key; false with a reason when they cannot be read.
    bool useTls(const QString& certificateFile, const QString& keyFile, QString* why);
    // Returns the bound port, 0 on failure.
    quint16 listen(quint16 port);
    const QList<StoredMessage>& messages() const { return messages_; }

private:
    struct Incoming {
        QString service, user, password, reportUrl;
        int reportMask = 0;
        StoredMessage message;
    };
    void sendmms(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void sendsms(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    // Checks the account and the failures on demand, stores the message and answers.
    void take(Incoming in, QHttpServerResponder&& responder);
    void scheduleReport(int index, const QString& url, int mask);
    QByteArray listJson() const;
    QByteArray page(const QString& path) const;

    Options options_;
    QHttpServer server_;
    QSslConfiguration tls_;
    bool useTls_ = false;
    QNetworkAccessManager network_;
    QList<StoredMessage> messages_;
};
