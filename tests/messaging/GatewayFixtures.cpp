/*
 * Test fixtures that run real messaging gateways as child processes on loopback and talk to them
 * over HTTP. KannelGateway writes a Kannel configuration into its temporary folder, starts
 * bearerbox, then smsbox and the fake SMS centre, and polls the admin status page until they are
 * online; drain() and kannelDeliveries() then read what the centre printed. RecordingRelay sits
 * between a client and a gateway and keeps the bytes of every request. MmsGatewayProcess starts
 * the MMS gateway and learns its port from the gateway's own output. TestSend and
 * writeGatewaySettings drive the messaging library against these gateways.
 */
#include "GatewayFixtures.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

// Each server keeps its port bound until the loop ends, so the system cannot hand out the same
// port twice. All servers close on return, which leaves the ports free but unreserved. A single
// failed listen gives an empty list, which callers check by its size.
QList<quint16> freePorts(int count) {
    std::vector<std::unique_ptr<QTcpServer>> held;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, 0)) return {};
        ports.append(server->serverPort());
        held.push_back(std::move(server));
    }
    return ports;
}

// Runs a local event loop until the reply finishes or the timeout fires, whichever comes first;
// both quit the same loop. On timeout the reply is unfinished, so the body is empty. The status is
// then whatever the attribute holds, which is 0 when no response arrived.
QByteArray httpGet(const QString& url, int* status, int timeoutMs) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (status) *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->isFinished() ? reply->readAll() : QByteArray();
}

namespace {

// Asks the process to end first and waits 5 s, then kills it and waits up to 2 s more. A process
// that is not running returns at once.
void stopProcess(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

} // namespace

// Each failure writes a reason to `why`, which must not be null, and returns at once. Processes
// already started keep running until stop() or the destructor.
bool KannelGateway::start(QString* why) {
    const QList<quint16> ports = freePorts(4);
    if (ports.size() != 4 || !dir_.isValid()) {
        *why = QStringLiteral("no free ports or temporary folder");
        return false;
    }
    adminPort_ = ports[0];
    boxPort_ = ports[1];
    centrePort_ = ports[2];
    sendsmsPort_ = ports[3];
    // QString::arg replaces the lowest-numbered marker each time. So %1 to %4 get the admin, box,
    // centre and sendsms ports, with %2 filled in twice, for core and for smsbox. The final
    // four-argument arg fills %5 with the folder, %6 and %7 with the account, and %8 with the
    // denied prefix. As a result black-list-regex refuses every number that begins with
    // kDeniedPrefix.
    const QString conf = QStringLiteral(R"(group = core
admin-port = %1
admin-interface = 127.0.0.1
admin-password = adminpw
status-password = statuspw
admin-allow-ip = "127.0.0.1"
smsbox-port = %2
smsbox-interface = 127.0.0.1
box-deny-ip = "*.*.*.*"
box-allow-ip = "127.0.0.1"
dlr-storage = internal
log-file = "%5/bearerbox.log"
log-level = 1
access-log = "%5/bearerbox-access.log"

group = smsc
smsc = fake
smsc-id = fake1
our-host = 127.0.0.1
port = %3
connect-allow-ip = "127.0.0.1"

group = smsbox
bearerbox-host = 127.0.0.1
bearerbox-port = %2
sendsms-port = %4
sendsms-interface = 127.0.0.1
global-sender = 10000
log-file = "%5/smsbox.log"
log-level = 1
access-log = "%5/smsbox-access.log"

group = sendsms-user
username = %6
password = %7
max-messages = 10
concatenation = true
black-list-regex = "^%8"
)")
                             .arg(adminPort_)
                             .arg(boxPort_)
                             .arg(centrePort_)
                             .arg(sendsmsPort_)
                             .arg(dir_.path(), QLatin1String(kUser), QLatin1String(kPassword), QLatin1String(kDeniedPrefix));
    // The configuration is kept in the temporary folder. That folder is also each process's
    // working directory and holds the logs that logs() reads.
    const QString confPath = dir_.filePath(QStringLiteral("kannel.conf"));
    QFile file(confPath);
    // A short write counts as a failure, so Kannel never reads a truncated file.
    if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) != conf.toUtf8().size()) {
        *why = QStringLiteral("cannot write the configuration");
        return false;
    }
    file.close();

    // Merged channels put stderr into the same buffer that readAll() empties, which the failure
    // reasons and centreOutput() rely on.
    for (QProcess* p : {&bearerbox_, &smsbox_, &centre_}) {
        p->setWorkingDirectory(dir_.path());
        p->setProcessChannelMode(QProcess::MergedChannels);
    }
    bearerbox_.start(QStringLiteral("/usr/sbin/bearerbox"), {confPath});
    if (!bearerbox_.waitForStarted(5000)) {
        *why = QStringLiteral("bearerbox did not start (is the kannel package installed?)");
        return false;
    }
    // smsbox and the fake centre must find bearerbox listening.
    const QDeadlineTimer boxUp(10000);
    // Polls the admin status page about every 50 ms, with each request allowed up to 500 ms; any
    // non-empty body means bearerbox is answering. The loop gives up early if bearerbox exits, and
    // the reason quotes what it printed.
    while (httpGet(QStringLiteral("http://127.0.0.1:%1/status.txt?password=statuspw").arg(adminPort_),
                   nullptr, 500)
               .isEmpty()) {
        if (boxUp.hasExpired() || bearerbox_.state() != QProcess::Running) {
            *why = QStringLiteral("bearerbox does not answer: ") + QString::fromUtf8(bearerbox_.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    // smsbox and fakesmsc are launched back to back and only then awaited, so their start-up
    // overlaps.
    smsbox_.start(QStringLiteral("/usr/sbin/smsbox"), {confPath});
    // With no message arguments the fake centre reads standard input, which this process keeps open.
    centre_.start(QStringLiteral("/usr/lib/kannel/test/fakesmsc"),
                  {QStringLiteral("-H"), QStringLiteral("127.0.0.1"), QStringLiteral("-r"),
                   QString::number(centrePort_), QStringLiteral("-m"), QStringLiteral("0")});
    if (!smsbox_.waitForStarted(5000) || !centre_.waitForStarted(5000)) {
        *why = QStringLiteral("smsbox or fakesmsc did not start (is kannel-extras installed?)");
        return false;
    }
    // Ready needs two things at once: the status page must report "online", and the sendsms port
    // must return some HTTP status, even an error for the bare URL. A code of 0 means no response
    // came back. Each round costs up to a second of requests plus 100 ms.
    const QDeadlineTimer ready(15000);
    while (true) {
        const QByteArray status = httpGet(
            QStringLiteral("http://127.0.0.1:%1/status.txt?password=statuspw").arg(adminPort_), nullptr, 500);
        int code = 0;
        httpGet(sendsmsUrl(), &code, 500);
        if (status.contains("online") && code != 0) return true;
        if (ready.hasExpired()) {
            *why = QStringLiteral("Kannel did not become ready: ") + QString::fromUtf8(status);
            return false;
        }
        QThread::msleep(100);
    }
}

// Stops the processes in the reverse of the start order, so the boxes go before the bearerbox they
// are connected to.
void KannelGateway::stop() {
    stopProcess(centre_);
    stopProcess(smsbox_);
    stopProcess(bearerbox_);
}

QString KannelGateway::sendsmsUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(sendsmsPort_);
}

// readAll() consumes the process buffer, so the text is kept in centreText_. Every call returns
// everything printed since start, not just the new part.
QString KannelGateway::centreOutput() {
    centreText_ += QString::fromUtf8(centre_.readAll());
    return centreText_;
}

// A missing log is skipped without a message, so the result can be empty before the processes have
// written anything.
QString KannelGateway::logs() const {
    QString text;
    for (const char* name : {"smsbox.log", "bearerbox.log"}) {
        QFile f(dir_.filePath(QLatin1String(name)));
        if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
    }
    return text;
}

bool KannelGateway::drain() {
    // The counter is shared by every KannelGateway in the test program, so markers stay unique
    // across calls and instances: the first drain sends "marker-1", the next "marker-2".
    static int counter = 0;
    const QString marker = QStringLiteral("marker-%1").arg(++counter);
    const QString to = QStringLiteral("01000000000");
    int status = 0;
    httpGet(sendsmsUrl() + QStringLiteral("?username=%1&password=%2&to=%3&text=%4")
                               .arg(QLatin1String(kUser), QLatin1String(kPassword), to, marker),
            &status);
    // Kannel answers an accepted sendsms request with 202. Any other status means the marker was
    // never queued, so there is nothing to wait for.
    if (status != 202) return false;
    const QDeadlineTimer deadline(10000);
    // Each round re-parses the whole accumulated output, then waits up to 50 ms for more.
    while (!deadline.hasExpired()) {
        for (const KannelDelivery& d : kannelDeliveries(centreOutput()))
            if (d.to == to && d.text == marker) return true;
        centre_.waitForReadyRead(50);
    }
    return false;
}

// The target port is stored before listening, because the connection handler reads target_ for
// every client it accepts.
bool RecordingRelay::start(quint16 targetPort) {
    target_ = targetPort;
    server_ = std::make_unique<QTcpServer>();
    if (!server_->listen(QHostAddress::LocalHost, 0)) return false;
    connect(server_.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = server_->nextPendingConnection()) {
            // The slot in requests_ is reserved before any byte arrives, so entries stay in
            // connection order even when data comes later.
            const qsizetype index = requests_.size();
            requests_.append(QByteArray());
            // The upstream socket is a child of the client, so it is deleted together with the
            // client.
            auto* upstream = new QTcpSocket(client);
            upstream->connectToHost(QHostAddress::LocalHost, target_);
            // Holds bytes the client sends before the upstream connection is up. The shared
            // pointer lets the connected handler flush them and the read handler append to them.
            auto pending = std::make_shared<QByteArray>();
            connect(upstream, &QTcpSocket::connected, upstream, [upstream, pending] {
                upstream->write(*pending);
                pending->clear();
            });
            // Only bytes from the client are recorded; the gateway's replies are passed back
            // without being kept.
            connect(client, &QTcpSocket::readyRead, client, [this, client, upstream, pending, index] {
                const QByteArray bytes = client->readAll();
                requests_[index] += bytes;
                if (upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(bytes);
                else
                    *pending += bytes;
            });
            connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
            // When the gateway closes, the client is closed too. The client's own disconnect then
            // schedules its deletion, which takes the upstream child with it.
            connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}

quint16 RecordingRelay::port() const {
    // 0 before start() has created the server.
    return server_ ? server_->serverPort() : 0;
}

// --port 0 comes first and the caller's arguments after it. The port is taken from the first
// "listening on " line once its newline has arrived; 13 is the length of that prefix, so
// "listening on 43125\n" gives 43125. A parsed port of 0 counts as failure. Otherwise the loop
// ends on the 10 s deadline or when the process exits, and the reason quotes everything it
// printed.
bool MmsGatewayProcess::start(const QStringList& arguments, QString* why) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(MMS_GATEWAY),
                   QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    const QDeadlineTimer ready(10000);
    while (!ready.hasExpired()) {
        process_.waitForReadyRead(200);
        text_ += QString::fromUtf8(process_.readAll());
        const qsizetype at = text_.indexOf(QLatin1String("listening on "));
        if (at >= 0 && text_.indexOf(QLatin1Char('\n'), at) > 0) {
            port_ = quint16(
                text_.mid(at + 13, text_.indexOf(QLatin1Char('\n'), at) - at - 13).trimmed().toUInt());
            return port_ != 0;
        }
        if (process_.state() == QProcess::NotRunning) break;
    }
    *why = QStringLiteral("the MMS gateway did not start: ") + text_;
    return false;
}

void MmsGatewayProcess::stop() {
    stopProcess(process_);
}

// A body that is not a JSON array gives an empty array, and that includes the empty body after a
// timeout.
QJsonArray MmsGatewayProcess::messages() const {
    return QJsonDocument::fromJson(httpGet(base() + QStringLiteral("/admin/messages"))).array();
}

// Works like centreOutput(): readAll() consumes the buffer, so text_ keeps the whole history,
// including what start() read.
QString MmsGatewayProcess::output() {
    text_ += QString::fromUtf8(process_.readAll());
    return text_;
}

#include "messaging/GatewaySettings.h"
#include "messaging/XroshotSDK.h"

// The record points at this object's own recipient and message buffer, so it is meant for this
// TestSend where it was built. Each send has one recipient with a fixed subject and callback
// number; the name, number and text come from the caller.
TestSend::TestSend(const QString& name, const QString& hp, const QString& text) {
    using namespace messaging;
    record.Kind = 2;
    record.RecipientCount = 1;
    record.Recipients = &to;
    record.Message = message;
    FillField(record.Subject, QStringLiteral("시험 제목"));
    FillField(record.CallbackNumber, QStringLiteral("0212345678"));
    FillField(to.Name, name);
    FillField(to.Hp, hp);
    FillField(message, kMessageBytes, text);
}

void TestSend::addImage(const QString& path) {
    // Count is the next free path slot and goes up by one for each image.
    messaging::FillField(images.Paths[images.Count++], messaging::kPathBytes, path);
}

qint32 TestSend::send(messaging::ResultRecord* result) {
    // The attachment list is passed only when at least one image was added; otherwise null is
    // passed.
    return messaging::XroshotSend(&record, images.Count ? &images : nullptr, result);
}

void writeGatewaySettings(const QString& smsUrl, const QString& mmsUrl, const QString& pageUrl,
                          int timeoutMs) {
    messaging::GatewaySettings s;
    s.SmsUrl = smsUrl;
    s.MmsUrl = mmsUrl;
    s.PageUrl = pageUrl;
    s.TimeoutMs = timeoutMs;
    // The connection timeout is fixed at 2 s whatever `timeoutMs` says; `timeoutMs` only sets the
    // overall timeout.
    s.ConnectTimeoutMs = 2000;
    s.write();
}

void useMmsGateway(const MmsGatewayProcess& gateway, int timeoutMs) {
    // Text goes to /cgi-bin/sendsms, pictures to /cgi-bin/sendmms and pages to the bare base
    // address, all on the same gateway.
    writeGatewaySettings(gateway.base() + "/cgi-bin/sendsms", gateway.base() + "/cgi-bin/sendmms", gateway.base(),
                         timeoutMs);
}

// "Got message N: <from to ucs-2 %C5H%B1U...>": the text is UCS-2 big-endian, URL-encoded with '+'
// for the space byte.
QList<KannelDelivery> kannelDeliveries(const QString& output) {
    // The groups are sender, recipient, coding and encoded text; the text ends at the first '>'.
    static const QRegularExpression line(QStringLiteral("Got message \\d+: <(\\S+) (\\S+) (\\S+) ([^>]*)>"));
    QList<KannelDelivery> list;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        QByteArray raw = m.captured(4).toLatin1();
        // '+' becomes a space before percent-decoding, so an encoded %2B still decodes to a real
        // '+'.
        raw.replace('+', ' ');
        raw = QByteArray::fromPercentEncoding(raw);
        // Only "ucs-2" is read as big-endian UTF-16: "%00A" becomes the bytes 00 41 and then "A".
        // Any other coding is taken as Latin-1 bytes.
        QString text = m.captured(3) == QLatin1String("ucs-2")
                           ? QStringDecoder(QStringDecoder::Utf16BE).decode(raw)
                           : QString::fromLatin1(raw);
        list.append({m.captured(1), m.captured(2), text});
    }
    return list;
}
