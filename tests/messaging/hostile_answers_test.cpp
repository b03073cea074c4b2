// The library against gateways that misbehave: endless answers, answers that echo the account back,
// and delivery reports written with bare LF line ends. Each gateway is a loopback server in this
// process, serviced while the call waits.
#include "GatewayFixtures.h"

#include "messaging/DeliveryListener.h"
#include "messaging/GatewaySettings.h"
#include "messaging/HttpClient.h"
#include "messaging/XroshotSDK.h"
#include "platform/Cp949.h"

#include "TempAppDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace messaging;

namespace {

const QByteArray kPassword = "Echo-s3cr3t!pw";

// Peak resident memory of this process in KiB.
long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Answers every request once its headers are in; `reply` writes the answer on the socket.
class LoopbackGateway : public QObject {
public:
    using Reply = std::function<void(QTcpSocket*, const QByteArray& request)>;
    explicit LoopbackGateway(Reply reply)
        : reply_(std::move(reply)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto* request = new QByteArray;
                connect(socket, &QObject::destroyed, [request] { delete request; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    const bool started = request->contains("\r\n\r\n");
                    *request += socket->readAll();
                    if (!started && request->contains("\r\n\r\n")) reply_(socket, *request);
                });
            }
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

private:
    QTcpServer server_;
    Reply reply_;
};

class HostileAnswers : public ::testing::Test {
protected:
    void SetUp() override { XroshotLogout(); }
    void TearDown() override { XroshotLogout(); }
    void useGateway(const LoopbackGateway& gateway, int timeoutMs) {
        // The text gateway only: these gateways answer before reading a whole multipart body.
        writeGatewaySettings(gateway.url("/cgi-bin/sendsms"), QString(), gateway.url(""), timeoutMs);
    }
    TempAppDir dir;
};

} // namespace

// Before the cap the answer was taken whole: the call ran into its timeout having buffered every
// byte the gateway sent (gigabytes with a longer timeout).
TEST_F(HostileAnswers, EndlessAnswerIsCutOffWithAMessage) {
    const QByteArray chunk(256 * 1024, 'x');
    LoopbackGateway endless([&chunk](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        // Keeps writing for as long as the client reads.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, &chunk] {
            if (socket->bytesToWrite() < 2 * chunk.size()) socket->write(chunk);
        });
        socket->write(chunk);
    });
    useGateway(endless, 15000);
    const long rssBefore = peakRssKb();
    ResultRecord result;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(XroshotLogin("tester", kPassword.constData(), &result), kResultServerError)
        << FieldText(result.Text).toStdString();
    EXPECT_LT(clock.elapsed(), 10000) << "cut off at the cap, not at the timeout";
    EXPECT_TRUE(FieldText(result.Text).contains(QStringLiteral("응답이 너무 깁니다")))
        << FieldText(result.Text).toStdString();
    EXPECT_LT(peakRssKb() - rssBefore, 64 * 1024) << "KiB more at the peak";
}

TEST_F(HostileAnswers, AnswerJustUnderTheCapIsTaken) {
    LoopbackGateway big([](QTcpSocket* socket, const QByteArray&) {
        const QByteArray body = "0: Accepted " + QByteArray(kMaxAnswerBytes - 12, 'y');
        socket->write("HTTP/1.1 202 Accepted\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    });
    useGateway(big, 15000);
    ResultRecord result;
    EXPECT_EQ(XroshotLogin("tester", kPassword.constData(), &result), kResultOk)
        << FieldText(result.Text).toStdString();
}

// A gateway that echoes the request back (as some do in their error pages): the password must not
// reach the result text, the window's log, or the library's own log.
TEST_F(HostileAnswers, EchoedPasswordIsMaskedEverywhere) {
    LoopbackGateway echo([](QTcpSocket* socket, const QByteArray& request) {
        const QByteArray body =
            "Authorization failed. You sent:\n" + request +
            "\nparsed: username=tester&password=" + kPassword.left(3) +
            " X-Kannel-Password: " + QUrl::toPercentEncoding(QString::fromUtf8(kPassword));
        socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    });
    useGateway(echo, 5000);
    QStringList logLines;
    static QStringList* lines = nullptr;
    lines = &logLines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines->append(text); });
    ResultRecord result;
    EXPECT_EQ(XroshotLogin("tester", kPassword.constData(), &result), kResultAuthFailed);
    qInstallMessageHandler(previous);
    const QString text = FieldText(result.Text);
    EXPECT_TRUE(text.contains(QStringLiteral("Authorization failed"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("X-Kannel-Password: ********"))) << text.toStdString();
    ASSERT_FALSE(logLines.isEmpty());
    for (const QString& line : logLines + QStringList{text}) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("password=Ech"))) << line.toStdString();
    }
}

TEST(RedactSecrets, Table) {
    struct Case {
        QByteArray text, expected;
    };
    const Case cases[] = {
        {"X-Kannel-Password: foobar\r\nX-Kannel-To: 010", "X-Kannel-Password: ********\r\nX-Kannel-To: 010"},
        {"user=a&password=p%21w&to=1", "user=a&password=********&to=1"},
        {"{\"pass\": \"xy\"}", "{\"pass\": \"********\"}"},
        {"your key long-secret-1 was wrong", "your key ******** was wrong"},
        {"passage: 3 of 5 passengers", "passage: 3 of 5 passengers"},
        {"\xB0\xA1 password=\xB0\xA1\xB0\xA1 ok", "\xB0\xA1 password=******** ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedactSecrets(c.text, {"long-secret-1"}), c.expected) << c.text.toStdString();
}

// Before the fix a report ending its lines in bare LF waited for the listener's 10 s cut-off and
// was then dropped.
TEST(DeliveryReports, BareLineFeedsAreAcceptedAtOnce) {
    DeliveryListener listener;
    ASSERT_TRUE(listener.start(0));
    listener.expect(7, QStringLiteral("홍길동"), QStringLiteral("01012345678"));
    QSignalSpy spy(&listener, &DeliveryListener::reportArrived);
    const QUrl url(listener.reportUrl(7).replace(QLatin1String("%d"), QLatin1String("1")));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(listener.port()));
    ASSERT_TRUE(socket.waitForConnected(2000));
    QElapsedTimer clock;
    clock.start();
    socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                 " HTTP/1.0\nHost: 127.0.0.1\nUser-Agent: plain\n\n");
    QByteArray answer;
    while (clock.elapsed() < 5000 && !answer.contains("\r\n\r\n")) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    EXPECT_TRUE(answer.startsWith("HTTP/1.0 200")) << answer.toStdString();
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(spy.count() == 1 || spy.wait(2000));
    EXPECT_EQ(spy.at(0).at(0).toInt(), kResultOk);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("전달 완료: 홍길동(01012345678)"));
}
