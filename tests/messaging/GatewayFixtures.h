#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <string>

// Loopback ports that were free a moment ago (several at once, so they differ).
QList<quint16> freePorts(int count);

// A plain GET; the body, or an empty array after `timeoutMs`. `status` gets the HTTP status.
QByteArray httpGet(const QString& url, int* status = nullptr, int timeoutMs = 5000);

// A message the fake SMS centre printed as delivered.
struct KannelDelivery {
    QString from, to, text;
};
// Every delivery in the fake centre's output, in order.
QList<KannelDelivery> kannelDeliveries(const QString& centreOutput);

// Debian's Kannel on loopback: bearerbox, smsbox and the fake SMS centre, on free ports.
class KannelGateway {
public:
    ~KannelGateway() { stop(); }
    // Starts the three processes and waits until the fake centre is online. False with a reason.
    bool start(QString* why);
    void stop();

    QString sendsmsUrl() const;
    quint16 sendsmsPort() const { return sendsmsPort_; }
    // Everything the fake SMS centre printed so far.
    QString centreOutput();
    // The smsbox and bearerbox logs.
    QString logs() const;
    // Proof that everything Kannel took before now has reached the fake centre: sends a marker message
    // of its own (straight to sendsms) and waits until the centre prints it. False after 10 s.
    bool drain();

    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "foobar";
    // Numbers starting with this are refused by the send account (Kannel's black list).
    static constexpr const char* kDeniedPrefix = "0109990";

private:
    QTemporaryDir dir_;
    QProcess bearerbox_, smsbox_, centre_;
    quint16 adminPort_ = 0, boxPort_ = 0, centrePort_ = 0, sendsmsPort_ = 0;
    QString centreText_;
};

// A loopback relay in front of a gateway that keeps the bytes of every request passing through, so a
// test reads what the program really sent. Serviced by this thread's event loop (the library's
// calls keep it running while they wait).
class RecordingRelay : public QObject {
public:
    // Listens on a free port and relays to 127.0.0.1:`targetPort`.
    bool start(quint16 targetPort);
    quint16 port() const;
    // The requests as they arrived, one entry per connection.
    const QList<QByteArray>& requests() const { return requests_; }

private:
    std::unique_ptr<QTcpServer> server_;
    QList<QByteArray> requests_;
    quint16 target_ = 0;
};

// The MMS gateway of tools/ as a process of its own on a free port.
class MmsGatewayProcess {
public:
    ~MmsGatewayProcess() { stop(); }
    bool start(const QStringList& arguments, QString* why);
    void stop();

    quint16 port() const { return port_; }
    qint64 pid() const { return process_.processId(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QJsonArray messages() const;
    // Everything the gateway printed so far.
    QString output();

private:
    QProcess process_;
    quint16 port_ = 0;
    QString text_;
};

// A gateway shared by the tests of one suite: started in the suite's SetUpTestSuite, stopped in its
// TearDownTestSuite; each test checks started() first.
template <typename Gateway> class SuiteGateway {
public:
    template <typename... Args> void start(const Args&... arguments) {
        gateway_ = std::make_unique<Gateway>();
        started_ = gateway_->start(arguments..., &why_);
    }
    void stop() { gateway_.reset(); }
    bool started() const { return started_; }
    std::string why() const { return why_.toStdString(); }
    Gateway* operator->() const { return gateway_.get(); }
    Gateway& operator*() const { return *gateway_; }

private:
    std::unique_ptr<Gateway> gateway_;
    bool started_ = false;
    QString why_;
};

#include "messaging/XroshotRecords.h"

// One message for one recipient, filled the way the MMS window fills it.
struct TestSend {
    messaging::SendRecord record{};
    messaging::RecipientRecord to{};
    char message[messaging::kMessageBytes] = {};
    messaging::AttachmentList images{};

    TestSend(const QString& name, const QString& hp, const QString& text);
    void addImage(const QString& path);
    qint32 send(messaging::ResultRecord* result);
};

// Writes the messaging settings for a test: the given gateway addresses and a short timeout.
void writeGatewaySettings(const QString& smsUrl, const QString& mmsUrl, const QString& pageUrl,
                          int timeoutMs);
// The settings for sending text, pictures and pages through `gateway`.
void useMmsGateway(const MmsGatewayProcess& gateway, int timeoutMs);
