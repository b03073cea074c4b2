// The library against Debian's Kannel: bearerbox, smsbox and the fake SMS centre on loopback.
#include "GatewayFixtures.h"

#include "messaging/XroshotSDK.h"

#include "TempAppDir.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace messaging;

namespace {

using Delivered = KannelDelivery;

class KannelTest : public ::testing::Test {
protected:
    // The one Kannel instance is started before any test of the suite and shared by all of them. A
    // failed start is not reported here: each test's SetUp stops at its ASSERT with the reason
    // from why().
    static void SetUpTestSuite() { kannel.start(); }
    static void TearDownTestSuite() { kannel.stop(); }

    void SetUp() override {
        // ASSERT_TRUE in SetUp ends the test before its body runs, so every test in the suite is
        // skipped the same way when the shared gateway did not come up.
        ASSERT_TRUE(kannel.started()) << kannel.why();
        // Only the text gateway URL is set, with a 10000 ms timeout. The MMS and base URLs stay
        // empty, so every send here goes through Kannel's sendsms.
        writeGatewaySettings(kannel->sendsmsUrl(), QString(), QString(), 10000);
        // Each test starts logged out, whatever the previous test left behind.
        XroshotLogout();
    }
    void TearDown() override { XroshotLogout(); }

    // ASSERT_EQ in a void helper returns only from login(), not from the calling test. A test
    // still runs on after a failed login, and its later checks then fail on their own.
    void login() {
        ResultRecord result;
        ASSERT_EQ(XroshotLogin(KannelGateway::kUser, KannelGateway::kPassword, &result), kResultOk)
            << FieldText(result.Text).toStdString();
    }

    // Waits for the fake centre to print a message to `hp`.
    std::optional<Delivered> waitForDelivery(const QString& hp) {
        // Polls every 50 ms for up to 10 s and rereads the centre's whole output each time. The
        // first parsed delivery whose receiver equals hp is returned, so an earlier message to the
        // same number would match first.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            for (const Delivered& d : kannelDeliveries(kannel->centreOutput()))
                if (d.to == hp) return d;
            // qWait processes events while waiting, so Qt objects in this process keep running
            // between polls.
            QTest::qWait(50);
        }
        return std::nullopt;
    }

    TempAppDir dir;
    static inline SuiteGateway<KannelGateway> kannel;
};

} // namespace

TEST_F(KannelTest, LoginRightAndWrong) {
    ResultRecord result;
    EXPECT_EQ(XroshotLogin(KannelGateway::kUser, "wrong-password", &result), kResultAuthFailed);
    EXPECT_TRUE(FieldText(result.Text).contains(QLatin1String("Authorization failed")))
        << FieldText(result.Text).toStdString();
    // Both a wrong password and an unknown user must come back as kResultAuthFailed, not as any
    // other error.
    EXPECT_EQ(XroshotLogin("nobody", KannelGateway::kPassword, &result), kResultAuthFailed);
    EXPECT_EQ(XroshotLogin(KannelGateway::kUser, KannelGateway::kPassword, &result), kResultOk)
        << FieldText(result.Text).toStdString();
    // Checking the account sent nothing: once a later marker message has come through, nothing else did.
    ASSERT_TRUE(kannel->drain());
    // Every delivery the centre printed must start with the marker prefix. A login that sent a
    // real message would appear here with other text.
    for (const Delivered& d : kannelDeliveries(kannel->centreOutput()))
        EXPECT_TRUE(d.text.startsWith(QLatin1String("marker-"))) << d.to.toStdString();
}

TEST_F(KannelTest, KoreanTextArrivesIntact) {
    login();
    // The text mixes Korean, brackets, %, +, &, = and ?, which have meanings in URL encoding, plus
    // a newline. The exact equality below shows none of them was altered on the way.
    const QString text = QStringLiteral("안녕하세요 [픽소라] 시험 100% + & = ? 끝\n둘째 줄");
    TestSend message(QStringLiteral("홍길동"), QStringLiteral("01055501234"), text);
    ResultRecord result;
    ASSERT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
    const std::optional<Delivered> got = waitForDelivery(QStringLiteral("01055501234"));
    ASSERT_TRUE(got) << kannel->centreOutput().toStdString();
    EXPECT_EQ(got->text, text);
    EXPECT_EQ(got->from, QStringLiteral("0212345678"));
}

// A receiver the gateway's black list denies is a refusal with the gateway's reason.
TEST_F(KannelTest, ADeniedNumberIsARefusalNotAnAccountFailure) {
    login();
    // The receiver is the gateway's denied prefix with 1234 appended, so the black list catches it
    // while the account itself is valid.
    TestSend message(QStringLiteral("막힘"), QLatin1String(KannelGateway::kDeniedPrefix) + "1234",
                     QStringLiteral("안 감"));
    ResultRecord result;
    EXPECT_EQ(message.send(&result), kResultRefused) << FieldText(result.Text).toStdString();
    EXPECT_TRUE(FieldText(result.Text).contains(QLatin1String("denied by white- and/or black-lists")))
        << FieldText(result.Text).toStdString();
}

// What goes out is read at a relay between the library and Kannel's sendsms, so the deferral checked
// is the one in the request actually sent.
TEST_F(KannelTest, ReservationGoesOutWithItsDeferral) {
    // The relay listens on its own port and forwards to Kannel's sendsms port. The settings
    // written in SetUp are then overwritten to point at the relay.
    RecordingRelay relay;
    ASSERT_TRUE(relay.start(kannel->sendsmsPort()));
    writeGatewaySettings(QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(relay.port()), QString(),
                         QString(), 10000);
    login();
    TestSend message(QStringLiteral("예약"), QStringLiteral("01055507777"), QStringLiteral("예약 문자"));
    // 30 min 30 s ahead, and the seconds are then written as "00". For example, at 12:00:45 the
    // time is 12:31:15 and is sent as 12:31:00, 30 min 15 s ahead. The extra 30 s keep the
    // reservation close to 30 minutes out, and either 30 or 31 is accepted below.
    const QDateTime when = QDateTime::currentDateTime().addSecs(30 * 60 + 30);
    ASSERT_TRUE(FillField(message.record.ReserveTime, when.toString(QStringLiteral("yyyyMMddHHmm")) + "00"));
    ResultRecord result;
    ASSERT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
    ASSERT_FALSE(relay.requests().isEmpty());
    const QByteArray sent = relay.requests().last();
    QMap<QByteArray, QByteArray> headers;
    // Only the part before the blank line is parsed. Splitting on LF leaves a CR at each line's
    // end, and trimmed() removes it. Names are lowercased so header case does not matter. colon >
    // 0 skips the request line and any line that starts with a colon.
    for (const QByteArray& line : sent.left(sent.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    EXPECT_TRUE(headers.value("x-kannel-deferred") == "31" || headers.value("x-kannel-deferred") == "30")
        << sent.left(600).toStdString();
    EXPECT_EQ(headers.value("x-kannel-to"), QByteArray("01055507777"));
    // Kannel took it through the relay; the fake centre ignores the deferral and delivers at once.
    const std::optional<Delivered> got = waitForDelivery(QStringLiteral("01055507777"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, QStringLiteral("예약 문자"));
}

TEST_F(KannelTest, DeliveryReportReachesTheCallback) {
    login();
    QObject window;
    // Reports are routed to this window with kCallbackMessage. The spy records every resultArrived
    // emitted by the singleton from here on.
    XroshotSetCallbackWindow(&window, kCallbackMessage);
    QSignalSpy spy(&XroshotCallbacks::instance(), &XroshotCallbacks::resultArrived);
    TestSend message(QStringLiteral("김철수"), QStringLiteral("01055509999"), QStringLiteral("보고 시험"));
    ResultRecord result;
    ASSERT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
    // Reports of earlier sends may come in too; wait for this one.
    std::optional<ResultRecord> report;
    // Up to 100 waits of 100 ms, about 10 s in all. The spy keeps every call, so each pass checks
    // all calls again for window and message, including those from earlier sends.
    for (int i = 0; i < 100 && !report; ++i) {
        spy.wait(100);
        for (const auto& call : spy) {
            EXPECT_EQ(call[0].value<QObject*>(), &window);
            EXPECT_EQ(call[1].toUInt(), kCallbackMessage);
            const ResultRecord record = call[2].value<ResultRecord>();
            // The report is recognised by the receiver's name and number in its text.
            if (FieldText(record.Text).contains(QStringLiteral("김철수(01055509999)"))) report = record;
        }
    }
    // On failure the last 2000 characters of the gateway logs are shown.
    ASSERT_TRUE(report) << kannel->logs().right(2000).toStdString();
    EXPECT_EQ(report->Code, kResultOk);
    // The registration is cleared before the local window goes out of scope.
    XroshotSetCallbackWindow(nullptr, kCallbackMessage);
}
