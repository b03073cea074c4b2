// The library against the MMS gateway of tools/, started as a process of its own.
#include "GatewayFixtures.h"

#include "messaging/GatewaySettings.h"
#include "messaging/XroshotSDK.h"
#include "platform/Cp949.h"

#include "TempAppDir.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

using namespace messaging;

namespace {

// Korean and ASCII mixed. login() encodes the password to CP949 before the call. The ASCII
// "s3cr3t" part is what the log checks search for.
const QString kPassword = QStringLiteral("비번-s3cr3t-Pw");
// Each receiver number selects one gateway behaviour through the flags in SetUpTestSuite. kOk gets
// the default. The other four are passed to --refuse, --error, --slow and --undeliverable.
const QString kOk = QStringLiteral("01077700001");
const QString kRefused = QStringLiteral("01077700002");
const QString kFailing = QStringLiteral("01077700003");
const QString kSlow = QStringLiteral("01077700004");
const QString kUndeliverable = QStringLiteral("01077700005");

// Global so that captureLog, a plain function with no captures, can serve as a QtMessageHandler
// and still reach it. It is cleared in each SetUp.
QStringList logLines;
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // The category is prepended, so the password checks cover category names as well as message
    // text.
    logLines.append(QString::fromUtf8(context.category) + QLatin1Char(' ') + text);
}

class MmsGatewayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Slow answers take 3000 ms, three times the 1000 ms client timeout set in SetUp. Reports
        // follow 100 ms after a message is stored, which the report tests rely on.
        gateway.start(QStringList{"--account", "tester:" + kPassword, "--refuse", kRefused, "--error",
                                  kFailing, "--slow", kSlow, "--slow-ms", "3000", "--undeliverable",
                                  kUndeliverable, "--report-ms", "100"});
    }
    static void TearDownTestSuite() { gateway.stop(); }

    void SetUp() override {
        ASSERT_TRUE(gateway.started()) << gateway.why();
        // The 1000 ms timeout is what the timing checks below are measured against, such as the
        // 2500 ms limit and the 800 ms sample.
        useMmsGateway(*gateway, 1000);
        logLines.clear();
        // Installed after clearing, so each test sees only its own lines. The previous handler is
        // restored in TearDown.
        previousHandler = qInstallMessageHandler(captureLog);
        XroshotLogout();
    }
    void TearDown() override {
        XroshotLogout();
        qInstallMessageHandler(previousHandler);
    }

    qint32 login(const QString& password, ResultRecord* result) {
        // The SDK takes a char* password. The QString is turned into CP949 bytes, and the pointer
        // stays valid while pass lives.
        const QByteArray pass = platform::cp949::encode(password);
        return XroshotLogin("tester", pass.constData(), result);
    }

    // A small real JPEG file, different for each `seed`.
    QString jpeg(int seed) {
        // The width 40+seed and the hue (seed*70)%360 make each seed's file differ. For example,
        // seed 4 gives a 44×30 image with hue 280. The same seed writes the same file name again.
        QImage image(40 + seed, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((seed * 70) % 360, 200, 200));
        // The non-ASCII file name is later checked against the gateway's stored fileName.
        const QString path = dir.file(QStringLiteral("사진%1.jpg").arg(seed));
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        // An unreadable file yields an empty array, so a byte comparison against it fails rather
        // than crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempAppDir dir;
    QtMessageHandler previousHandler = nullptr;
    // One gateway process is shared by the whole suite, so its stored messages build up across
    // tests.
    static inline SuiteGateway<MmsGatewayProcess> gateway;
};

// XroshotOpenUrl is handed this object and writes the page address into its url property, which
// the test reads back. A QObject without that property is refused.
class PageHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
public:
    QUrl url() const { return url_; }
    void setUrl(const QUrl& url) { url_ = url; }

private:
    QUrl url_;
};

} // namespace

TEST_F(MmsGatewayTest, LoginChecksTheAccountWithoutSending) {
    ResultRecord result;
    EXPECT_EQ(login(QStringLiteral("틀린비번"), &result), kResultAuthFailed);
    EXPECT_TRUE(FieldText(result.Text).contains(QLatin1String("Authorization failed")));
    TestSend message(QStringLiteral("홍길동"), kOk, QStringLiteral("로그인 전"));
    // Sending before any successful login is refused without contacting the account check.
    EXPECT_EQ(message.send(&result), kResultNotLoggedIn);
    ASSERT_EQ(login(kPassword, &result), kResultOk) << FieldText(result.Text).toStdString();
    // A successful login must store no message at the gateway.
    EXPECT_TRUE(gateway->messages().isEmpty());
}

TEST_F(MmsGatewayTest, ZeroToThreeImagesArriveByteIdentical) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk) << FieldText(result.Text).toStdString();
    // Seeds are count*3+i and never repeat across rounds. Count 1 uses 3, count 2 uses 6 and 7,
    // count 3 uses 9, 10 and 11.
    for (int count = 0; count <= 3; ++count) {
        const QString text = QStringLiteral("사진 %1장 보냅니다 [이름]님 100% & 끝").arg(count);
        TestSend message(QStringLiteral("홍길동"), kOk, text);
        QList<QString> paths;
        for (int i = 0; i < count; ++i) {
            paths.append(jpeg(count * 3 + i));
            message.addImage(paths.last());
        }
        ASSERT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
        const QJsonObject stored = gateway->messages().last().toObject();
        // A message without images goes through sendsms. One or more images switch it to sendmms.
        EXPECT_EQ(stored["service"].toString(), count == 0 ? "sendsms" : "sendmms");
        EXPECT_EQ(stored["text"].toString(), text);
        EXPECT_EQ(stored["to"].toString(), kOk);
        EXPECT_EQ(stored["from"].toString(), QStringLiteral("0212345678"));
        if (count > 0) {
            // A subject is only expected on MMS sends.
            EXPECT_EQ(stored["subject"].toString(), QStringLiteral("시험 제목"));
        }
        const QJsonArray images = stored["images"].toArray();
        ASSERT_EQ(images.size(), count);
        for (int i = 0; i < count; ++i) {
            // The base64 data must decode to the file's exact bytes, so the image was sent
            // unchanged.
            EXPECT_EQ(QByteArray::fromBase64(images[i].toObject()["data"].toString().toLatin1()),
                      fileBytes(paths[i]))
                << "image " << i << " of " << count;
            EXPECT_EQ(images[i].toObject()["fileName"].toString(),
                      QStringLiteral("사진%1.jpg").arg(count * 3 + i));
        }
    }
}

TEST_F(MmsGatewayTest, FailuresAreReportedForThatRecipientOnly) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    const QString image = jpeg(1);
    struct Row {
        QString hp;
        qint32 code;
    };
    // kOk comes again last to show that the failures before it leave the next send unaffected.
    const Row rows[] = {{kOk, kResultOk},
                        {kRefused, kResultRefused},
                        {kFailing, kResultServerError},
                        {kSlow, kResultTimedOut},
                        {kOk, kResultOk}};
    for (const Row& row : rows) {
        TestSend message(QStringLiteral("수신자"), row.hp, QStringLiteral("본문"));
        message.addImage(image);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(message.send(&result), row.code)
            << row.hp.toStdString() << ": " << FieldText(result.Text).toStdString();
        // Every failure must carry a non-empty explanation in the result text.
        if (row.code != kResultOk) {
            EXPECT_FALSE(FieldText(result.Text).isEmpty());
        }
        // The timeout is 1 s and the slow answer comes after 3 s: the call must not wait for it.
        EXPECT_LT(clock.elapsed(), 2500) << row.hp.toStdString();
    }
    // Other tests may also have stored messages to kOk on the shared gateway, so at least two are
    // required, not exactly two.
    int accepted = 0;
    for (const auto& m : gateway->messages())
        if (m.toObject()["to"].toString() == kOk) ++accepted;
    EXPECT_GE(accepted, 2);
}

namespace {

// Counts paint and key press events, so the test can tell repainting apart from input during a
// blocking call.
class CountingWidget : public QWidget {
public:
    int paints = 0;
    int keys = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace

TEST_F(MmsGatewayTest, WindowsRepaintButTakeNoInputDuringACall) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    CountingWidget widget;
    widget.resize(200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The pauses let the window map, activate and take focus before the call, so a key press would
    // be delivered to it.
    QTest::qWait(100);
    widget.activateWindow();
    widget.setFocus();
    QTest::qWait(100);
    const int paintsBefore = widget.paints;
    int paintsDuringCall = 0;
    // Starts at -1, so if the 800 ms timer never fired inside the call, the equality with 0 fails.
    int keysDuringCall = -1;
    // Timers fire while the call processes events. At 200 ms a repaint is requested and a key is
    // pressed. At 800 ms, before the 1 s timeout, the counts are sampled.
    QTimer::singleShot(200, &widget, [&] {
        widget.update();
        // A real key press through the X server, as a user's would come.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")});
    });
    QTimer::singleShot(800, &widget, [&] {
        paintsDuringCall = widget.paints;
        keysDuringCall = widget.keys;
    });
    TestSend slow(QStringLiteral("느림"), kSlow, QStringLiteral("본문"));
    // The slow receiver keeps the call waiting its full 1 s timeout, and both timers run within
    // that wait.
    EXPECT_EQ(slow.send(&result), kResultTimedOut);
    EXPECT_GT(paintsDuringCall, paintsBefore) << "the window repainted while the call waited";
    EXPECT_EQ(keysDuringCall, 0) << "no input reached the window during the call";
}

TEST_F(MmsGatewayTest, PasswordIsInNoLogLineAndNoResultText) {
    ResultRecord result;
    QStringList texts;
    // A wrong password that still contains the secret covers the failure path. Its return code is
    // ignored, and only the text is kept.
    login(QStringLiteral("틀린") + kPassword, &result);
    texts << FieldText(result.Text);
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    texts << FieldText(result.Text);
    // Each receiver is tried once with an image and once as text only. The codes are ignored, and
    // only the result texts are collected for the check below.
    for (const QString& hp : {kOk, kRefused, kFailing}) {
        TestSend message(QStringLiteral("수신자"), hp, QStringLiteral("본문"));
        message.addImage(jpeg(2));
        message.send(&result);
        texts << FieldText(result.Text);
        TestSend text(QStringLiteral("수신자"), hp, QStringLiteral("문자만"));
        text.send(&result);
        texts << FieldText(result.Text);
    }
    ASSERT_FALSE(logLines.isEmpty()) << "the library logs its exchange";
    // Both the raw ASCII fragment and the percent-encoded UTF-8 form of the whole password are
    // searched for.
    const QStringList secrets = {QStringLiteral("s3cr3t"),
                                 QString::fromLatin1(QUrl::toPercentEncoding(kPassword))};
    for (const QString& secret : secrets) {
        for (const QString& line : logLines + texts)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        // The gateway's own output must not contain the secret either.
        EXPECT_FALSE(gateway->output().contains(secret));
    }
}

TEST_F(MmsGatewayTest, ReservationIsStoredWithItsDeferral) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    TestSend message(QStringLiteral("예약"), kOk, QStringLiteral("예약 발송"));
    message.addImage(jpeg(4));
    // 45 min 30 s ahead with the seconds set to "00", so the reservation lands close to 45 minutes
    // out, and 45 or 46 is accepted.
    const QDateTime when = QDateTime::currentDateTime().addSecs(45 * 60 + 30);
    ASSERT_TRUE(FillField(message.record.ReserveTime, when.toString(QStringLiteral("yyyyMMddHHmm")) + "00"));
    ASSERT_EQ(message.send(&result), kResultOk);
    const QJsonObject stored = gateway->messages().last().toObject();
    EXPECT_GE(stored["deferred"].toInt(), 45);
    EXPECT_LE(stored["deferred"].toInt(), 46);
    // A deferred message is stored with status "reserved".
    EXPECT_EQ(stored["status"].toString(), QStringLiteral("reserved"));
}

TEST_F(MmsGatewayTest, DeliveryReportsBecomeCallbacksOfTheWindow) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    // Held in a unique_ptr so the window can be destroyed in the middle of the test.
    auto window = std::make_unique<QObject>();
    XroshotSetCallbackWindow(window.get(), kCallbackMessage);
    QSignalSpy spy(&XroshotCallbacks::instance(), &XroshotCallbacks::resultArrived);

    TestSend good(QStringLiteral("받음"), kOk, QStringLiteral("보고"));
    good.addImage(jpeg(5));
    ASSERT_EQ(good.send(&result), kResultOk);
    TestSend bad(QStringLiteral("못받음"), kUndeliverable, QStringLiteral("보고"));
    bad.addImage(jpeg(6));
    // An undeliverable receiver is still accepted by the call. The failure only comes later as a
    // report.
    ASSERT_EQ(bad.send(&result), kResultOk);
    // Reports of earlier sends may come in too; wait for these two.
    const QString goodText = QStringLiteral("전달 완료: 받음(%1)").arg(kOk);
    std::optional<ResultRecord> goodReport, badReport;
    // Up to 50 waits of 100 ms. Every recorded call is rescanned each pass until both reports are
    // found.
    for (int i = 0; i < 50 && !(goodReport && badReport); ++i) {
        spy.wait(100);
        for (const auto& call : spy) {
            EXPECT_EQ(call[0].value<QObject*>(), window.get());
            EXPECT_EQ(call[1].toUInt(), kCallbackMessage);
            const ResultRecord record = call[2].value<ResultRecord>();
            const QString text = FieldText(record.Text);
            // The good report must match its text exactly. The bad one is found by name and number
            // only.
            if (text == goodText) goodReport = record;
            if (text.contains(QStringLiteral("못받음(%1)").arg(kUndeliverable))) badReport = record;
        }
    }
    ASSERT_TRUE(goodReport);
    ASSERT_TRUE(badReport);
    EXPECT_EQ(goodReport->Code, kResultOk);
    EXPECT_EQ(badReport->Code, kResultUndelivered);

    // Once the window is gone its reports are dropped.
    window.reset();
    TestSend late(QStringLiteral("늦음"), kOk, QStringLiteral("보고"));
    ASSERT_EQ(late.send(&result), kResultOk);
    // The gateway logs the report once the listener has answered it, and the listener hands a report
    // on before it answers: after that line, events handled once more bring any callback in.
    const int id = gateway->messages().last().toObject()["id"].toInt();
    const QString reported = QStringLiteral("report 1 for message %1 -> ").arg(id);
    QDeadlineTimer deadline(10000);
    while (!gateway->output().contains(reported) && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(gateway->output().contains(reported)) << "the report was sent";
    // One more short round of events, after which a report the listener had handed on would
    // already have produced its callback.
    QTest::qWait(50);
    for (const auto& call : spy)
        EXPECT_FALSE(FieldText(call[2].value<ResultRecord>().Text).contains(QStringLiteral("늦음")));
}

TEST_F(MmsGatewayTest, ReportsWaitUntilTheCallHasReturned) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    QObject window;
    XroshotSetCallbackWindow(&window, kCallbackMessage);
    QSignalSpy spy(&XroshotCallbacks::instance(), &XroshotCallbacks::resultArrived);
    // Scans all recorded calls for a report naming the slow receiver.
    auto reportSeen = [&spy] {
        for (const auto& call : spy)
            if (FieldText(call[2].value<ResultRecord>().Text).contains(QStringLiteral("늦은답"))) return true;
        return false;
    };
    // The gateway stores the message at once and reports it 100 ms later, while the call still
    // waits for its answer (and then gives up after 1 s).
    TestSend slow(QStringLiteral("늦은답"), kSlow, QStringLiteral("본문"));
    slow.addImage(jpeg(8));
    EXPECT_EQ(slow.send(&result), kResultTimedOut);
    // Checked straight after the call returns. The report was sent about 100 ms into the 1 s wait,
    // so the library held it back.
    EXPECT_FALSE(reportSeen()) << "no callback inside the call";
    // Gives the held report up to 3 s to arrive.
    for (int i = 0; i < 30 && !reportSeen(); ++i)
        spy.wait(100);
    EXPECT_TRUE(reportSeen()) << "the held report follows once the call has returned";
    XroshotSetCallbackWindow(nullptr, kCallbackMessage);
}

TEST_F(MmsGatewayTest, ServicePagesOpenInTheBrowser) {
    PageHolder browser;
    ASSERT_EQ(XroshotOpenUrl("/MessageList.jsp", &browser), kResultOk);
    // A relative path is joined to the gateway's base address.
    EXPECT_EQ(browser.url(), QUrl(gateway->base() + "/MessageList.jsp"));
    int status = 0;
    EXPECT_TRUE(
        QString::fromUtf8(httpGet(browser.url().toString(), &status)).contains(QStringLiteral("발송내역")));
    EXPECT_EQ(status, 200);
    ASSERT_EQ(XroshotOpenUrl("/SignUp.jsp?bcode=PX01", &browser), kResultOk);
    EXPECT_EQ(browser.url().query(), QStringLiteral("bcode=PX01"));
    // The javascript: and file: schemes are refused.
    EXPECT_NE(XroshotOpenUrl("javascript:alert(1)", &browser), kResultOk);
    EXPECT_NE(XroshotOpenUrl("file:///etc/passwd", &browser), kResultOk);
    // Refused addresses leave the property at the last accepted page.
    EXPECT_EQ(browser.url().path(), QStringLiteral("/SignUp.jsp"));
    QObject plain;
    EXPECT_NE(XroshotOpenUrl("/MessageList.jsp", &plain), kResultOk);
}

TEST_F(MmsGatewayTest, BrokenRecordSendsNothing) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    const qsizetype before = gateway->messages().size();
    TestSend message(QStringLiteral("홍길동"), kOk, QStringLiteral("본문"));
    // Fills Subject completely with 'x', leaving no terminator inside the field.
    std::memset(message.record.Subject, 'x', sizeof message.record.Subject);
    message.addImage(jpeg(7));
    // The record is rejected with a text containing the given word, and the gateway's message
    // count is unchanged.
    EXPECT_EQ(message.send(&result), kResultBadRecord);
    EXPECT_TRUE(FieldText(result.Text).contains(QStringLiteral("제목")));
    EXPECT_EQ(gateway->messages().size(), before);
}

// The gateway's log line shows each value as it came; chained arg() calls used to fill a "%5" inside
// the receiver number with the image count.
TEST_F(MmsGatewayTest, LogLineShowsPercentSignsAsSent) {
    ResultRecord result;
    ASSERT_EQ(login(kPassword, &result), kResultOk);
    // %5 and %6 are QString::arg placeholders. The expected line shows them literally, so the
    // gateway formats its values without substituting into them.
    TestSend message(QStringLiteral("퍼센트"), QStringLiteral("0107%5%6"), QStringLiteral("본문"));
    ASSERT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
    QElapsedTimer clock;
    clock.start();
    const QString expected = QStringLiteral("user 'tester' to 0107%5%6, 0 image(s), deferred 0 min -> 202");
    // The gateway writes the line asynchronously, so it is polled for up to 3 s.
    while (!gateway->output().contains(expected) && clock.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_TRUE(gateway->output().contains(expected)) << gateway->output().right(400).toStdString();
}

namespace {

// Resident memory of a process in KiB, and its peak.
std::pair<long, long> rssKb(qint64 pid) {
    // Returns {-1, -1} when the status file cannot be opened, and -1 for any field not found.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    long now = -1, peak = -1;
    if (!status.open(QIODevice::ReadOnly)) return {now, peak};
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   12345 kB" becomes "12345 kB" after mid(6) and trimmed(), and
        // its first word 12345 is the value.
        if (line.startsWith("VmRSS:")) now = line.mid(6).trimmed().split(' ').value(0).toLong();
        if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return {now, peak};
}

// Sends `head` and then up to `bodyBytes` of body in pieces until the gateway answers or closes;
// returns what it answered.
QByteArray postUntilAnswered(quint16 port, const QByteArray& head, qint64 bodyBytes, bool chunked) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // If no connection is made within 2 s, an empty answer is returned, and the caller's
    // startsWith check fails.
    if (!socket.waitForConnected(2000)) return {};
    socket.write(head);
    const QByteArray piece(256 * 1024, 'z');
    // Hex size line for chunked bodies. 262144 bytes is written as "40000\r\n".
    const QByteArray chunkHead = QByteArray::number(piece.size(), 16) + "\r\n";
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // Stops after bodyBytes are sent, after 20 s, or once the gateway closes the connection.
    for (qint64 sent = 0; sent < bodyBytes && clock.elapsed() < 20000;) {
        if (socket.state() != QAbstractSocket::ConnectedState) break;
        // More is queued only while under 1 MiB waits to be written, so this client never buffers
        // the whole body itself.
        if (socket.bytesToWrite() < 1024 * 1024) {
            if (chunked) socket.write(chunkHead);
            socket.write(piece);
            if (chunked) socket.write("\r\n");
            sent += piece.size();
        }
        socket.waitForBytesWritten(50);
        answer += socket.readAll();
        // The gateway may answer early; the loop stops sending as soon as an answer's header end
        // has arrived.
        if (answer.contains("\r\n\r\n")) break;
    }
    // After sending, waits for the rest of the answer's headers while the connection stays open.
    while (!answer.contains("\r\n\r\n") && socket.state() == QAbstractSocket::ConnectedState &&
           clock.elapsed() < 20000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

} // namespace

// Before the limit the gateway buffered any body whole (400 MB took 819 MB) and answered only once
// the last byte was in.
TEST(MmsGatewayLimits, LargeBodiesAreRefusedWithoutBeingBuffered) {
    MmsGatewayProcess small;
    QString why;
    // The body limit is 1,000,000 bytes.
    ASSERT_TRUE(small.start({"--account", "tester:pw", "--max-body", "1000000"}, &why)) << why.toStdString();
    // The first value is the current resident size before any upload; the check below compares the
    // later peak with it.
    const long rssBefore = rssKb(small.pid()).first;
    ASSERT_GT(rssBefore, 0);

    // Declares 400,000,000 bytes but sends at most 60 MiB (62,914,560). A 413 must arrive without
    // the declared size being reached.
    const QByteArray declared =
        "POST /cgi-bin/sendmms HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: 400000000\r\n\r\n";
    QByteArray answer = postUntilAnswered(small.port(), declared, 60 * 1024 * 1024, false);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();

    const QByteArray chunked = "POST /cgi-bin/sendsms HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "X-Kannel-Username: tester\r\nX-Kannel-Password: pw\r\nX-Kannel-To: 010\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n";
    // A chunked body has no declared length, so the limit can only be enforced while counting the
    // bytes that arrive.
    answer = postUntilAnswered(small.port(), chunked, 60 * 1024 * 1024, true);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();

    const auto [now, peak] = rssKb(small.pid());
    // Two uploads of up to 60 MiB each must raise the peak by less than 16 MiB.
    EXPECT_LT(peak - rssBefore, 16 * 1024) << "KiB grown at the peak";
    // Neither refused request stored a message.
    EXPECT_TRUE(small.messages().isEmpty());

    // Bodies within the limit still go through, on the same gateway.
    int status = 0;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, small.port());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // 900,000 bytes is under the 1,000,000 limit.
    const QByteArray text = QByteArray(900000, 'a');
    socket.write(
        "POST /cgi-bin/sendsms HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Kannel-Username: tester\r\n"
        "X-Kannel-Password: pw\r\nX-Kannel-To: 01012345678\r\nConnection: close\r\nContent-Length: " +
        QByteArray::number(text.size()) + "\r\n\r\n" + text);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // Reads until "Accepted" appears or 5 s have passed.
    while (!reply.contains("Accepted") && clock.elapsed() < 5000) {
        socket.waitForReadyRead(100);
        reply += socket.readAll();
    }
    status = reply.startsWith("HTTP/1.1 202") ? 202 : 0;
    EXPECT_EQ(status, 202) << reply.left(200).toStdString();
    // This gateway process is new to this test, so exactly one stored message is expected.
    EXPECT_EQ(small.messages().size(), 1);
}

// The same gateway over https with a certificate no system bundle trusts.
TEST(MmsGatewayTls, CertificatesAreVerified) {
    // A plain TEST has no fixture, so it makes its own TempAppDir.
    TempAppDir dir;
    MmsGatewayProcess tls;
    const QString cert = QStringLiteral(TEST_DATA_DIR "/loopback-cert.pem");
    QString why;
    ASSERT_TRUE(tls.start({"--account", "tester:" + kPassword, "--tls-cert", cert, "--tls-key",
                           QStringLiteral(TEST_DATA_DIR "/loopback-key.pem")},
                          &why))
        << why.toStdString();
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(tls.port());
    // All three URLs use https on the one gateway port.
    writeGatewaySettings(base + "/cgi-bin/sendsms", base + "/cgi-bin/sendmms", base, 3000);
    const QByteArray pass = platform::cp949::encode(kPassword);
    ResultRecord result;
    // Logs out first, so the login below is a fresh exchange.
    XroshotLogout();
    // A certificate failure has its own code, separate from auth or server errors.
    EXPECT_EQ(XroshotLogin("tester", pass.constData(), &result), kResultCertificate)
        << FieldText(result.Text).toStdString();

    // Trusting the certificate through the setting lets the same exchange through.
    GatewaySettings settings = GatewaySettings::read();
    // CaFile names the same PEM file the gateway serves.
    settings.CaFile = cert;
    ASSERT_TRUE(settings.write());
    ASSERT_EQ(XroshotLogin("tester", pass.constData(), &result), kResultOk)
        << FieldText(result.Text).toStdString();
    TestSend message(QStringLiteral("보안"), kOk, QStringLiteral("https 시험"));
    EXPECT_EQ(message.send(&result), kResultOk) << FieldText(result.Text).toStdString();
    // There is no fixture TearDown here, so the test logs out itself.
    XroshotLogout();
}

#include "mms_gateway_test.moc"
