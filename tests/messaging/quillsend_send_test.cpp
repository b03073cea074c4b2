// Send runs through the real window against the real gateways: Debian's Kannel for text-only
// messages, the MMS gateway of tools/ for messages with pictures.
#include "GatewayFixtures.h"
#include "OtherCopy.h"
#include "QuillsendFixture.h"

#include "messaging/TQuillsendPassForm.h"
#include "messaging/XroshotSDK.h"
#include "messaging/mms/TargetsTab.h"

#include "platform/Cp949.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

const QString kSentRowsExist = QStringLiteral(
    "앗! 발송완료 자료가 있습니다.\n\r \n\r또 발송하면 안될 경우라면 먼저 발송대상 란에서 발송완료 자료를 모두 "
    "제거하십시오.\n\r \n\r또 발송해도 되는 경우라면 먼저 발송대상 란에서 첵크 표시를 모두 없애십시오.");
const QString kConfirm = QStringLiteral("정말 발송을 실행하시겠습니까?");

QString lastLogLine(const QPlainTextEdit* log) {
    return log->toPlainText().split(QLatin1Char('\n')).last();
}

class SendRun : public QuillsendFixture {
protected:
    void TearDown() override {
        messaging::XroshotLogout();
        QuillsendFixture::TearDown();
    }
    void logIn() {
        click(form->btnLogin);
        ASSERT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("★★★ 로그인 완료 ★★★"))
            << form->mmResultLog->toPlainText().toStdString();
        EXPECT_FALSE(form->btnLogin->isEnabled());
        EXPECT_TRUE(form->btnLogout->isEnabled());
    }
    QStringList sentMarks() {
        QStringList marks;
        for (const auto& row : targets())
            marks << row.name + "=" + row.bsCheck;
        return marks;
    }
    // After a run: "완료선택" and "범위삭제" leave the rows the service did not take.
    void removeSentRows() {
        clickTab(1);
        click(form->Targets->Button22);
        messages.answer(core::Answer::Yes);
        click(form->Targets->Button23);
        clickTab(0);
    }
};

class KannelSendRun : public SendRun {
protected:
    static void SetUpTestSuite() { kannel.start(); }
    static void TearDownTestSuite() { kannel.stop(); }
    void SetUp() override {
        ASSERT_TRUE(kannel.started()) << kannel.why();
        SendRun::SetUp();
        writeGatewaySettings(kannel->sendsmsUrl(), QString(), QString(), 10000);
    }
    // The texts the fake centre delivered to `hp`, waiting up to 10 s for `count` of them.
    QStringList deliveredTo(const QString& hp, int count) {
        const QDeadlineTimer deadline(10000);
        QStringList texts;
        do {
            texts.clear();
            for (const KannelDelivery& d : kannelDeliveries(kannel->centreOutput()))
                if (d.to == hp) texts << d.text;
            if (texts.size() >= count) break;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        return texts;
    }

    static inline SuiteGateway<KannelGateway> kannel;
};

} // namespace

TEST_F(KannelSendRun, TextRunMarksTheAcceptedRowsAndLeavesTheRefusedOneToSendAgain) {
    const QString denied = QLatin1String(KannelGateway::kDeniedPrefix) + "0002";
    setTargets({{0, "김하나", "01055500001", "", ""}, {0, "막힌번호", denied, "", ""}, {0, "박셋", "01055500003", "", ""}});
    storeAccount(KannelGateway::kUser, KannelGateway::kPassword, QStringLiteral("알림"), "02-1234-5678");
    show();
    logIn();
    type(form->MMsMessage, QStringLiteral("[이름]님 안녕하세요"));

    messages.answer(core::Answer::Yes);
    click(form->btnSendMMS);
    ASSERT_EQ(messages.texts(), QStringList{kConfirm});
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 2, 실패: 1) ★★★"));
    EXPECT_TRUE(form->mmResultLog->toPlainText().contains(QStringLiteral("막힌번호(%1): 발송 거절").arg(denied)))
        << form->mmResultLog->toPlainText().toStdString();
    EXPECT_EQ(sentMarks(), (QStringList{"김하나=True", "막힌번호=", "박셋=True"}));
    EXPECT_EQ(form->Progress1->value(), 3);
    EXPECT_FALSE(form->PanelWait->isVisible());
    EXPECT_FALSE(form->btnSendMMS->isEnabled());
    // Kannel's delivery reports reach the open window after the run, one box each.
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    const QString delivered = QStringLiteral("발송 성공 (Non-blocking, window message callback)");
    const QDeadlineTimer reports(10000);
    while (messages.texts().count(delivered) < 2 && !reports.hasExpired())
        QTest::qWait(50);
    EXPECT_EQ(messages.texts().count(delivered), 2);
    EXPECT_EQ(deliveredTo("01055500001", 1), QStringList{QStringLiteral("김하나님 안녕하세요")});
    EXPECT_EQ(deliveredTo("01055500003", 1), QStringList{QStringLiteral("박셋님 안녕하세요")});
    for (const KannelDelivery& d : kannelDeliveries(kannel->centreOutput()))
        EXPECT_EQ(d.from, QStringLiteral("0212345678")) << "the callback number in digits";

    // Sending again is refused while sent rows are left.
    click(form->btnSendMMSrd);
    ASSERT_TRUE(form->btnSendMMS->isEnabled());
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_EQ(messages.texts().last(), kSentRowsExist);

    // With the sent rows removed, the next run goes to the refused target alone.
    removeSentRows();
    EXPECT_EQ(sentMarks(), QStringList{"막힌번호="});
    EXPECT_EQ(form->Targets->Total->text(), QStringLiteral("총자료수: 1 "));
    messages.answer(core::Answer::Yes);
    click(form->btnSendMMS);
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 0, 실패: 1) ★★★"));
    ASSERT_TRUE(kannel->drain()) << "a later marker proves the earlier messages are through";
    EXPECT_EQ(deliveredTo("01055500001", 1).size(), 1) << "nobody got a message twice";
}

TEST_F(KannelSendRun, ChecksStopTheRunInTheirOrderBeforeAnythingIsSent) {
    setTargets({{0, "첫째", "", "", ""}, {0, "둘째", "01055500009", "", ""}});
    storeAccount("", "");
    show();
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_EQ(form->PanelWait->text(), QStringLiteral("이미지 비선택 상태임"));
    EXPECT_TRUE(form->PanelWait->isVisible()) << "no picture chosen is said at once and the run goes on";
    struct Step {
        std::function<void()> mend;
        QString refusal;
    };
    const QList<Step> steps = {
        {[] {}, QStringLiteral("앗! 회원아이디가 입력되지 않았습니다..!")},
        {[&] { form->editUserID->setText(KannelGateway::kUser); }, QStringLiteral("앗! 비밀번호가 입력되지 않았습니다..!")},
        {[&] { form->editPassword->setText(KannelGateway::kPassword); }, QStringLiteral("앗! 발신제목이 입력되지 않았습니다..!")},
        {[&] { form->editSubject->setText(QStringLiteral("제목")); }, QStringLiteral("앗! 회신번호가 입력되지 않았습니다..!")},
        {[&] { form->editCallbackNumber->setText("021234"); },
         QStringLiteral("앗! 발송할 휴대폰 번호가 없습니다..!\n\r \n\r먼저 발송대상 란에서 [번호점검] 버튼을 누른 후\n\r"
                        "휴대폰 번호가 없는 자료(들)을 삭제하십시오.")},
        {[&] { setTargets({{0, "첫째", "01055500008", "", ""}}); }, QStringLiteral("앗! 문자발송 내용이 없습니다..!")},
        {[&] { form->MMsMessage->setPlainText(QStringLiteral("본문")); },
         QStringLiteral("앗! 접속이 안되어 있습니다..!\n\r \n\r먼저 로그인을 하십시오.")},
    };
    for (const Step& step : steps) {
        step.mend();
        messages.answer(core::Answer::Ok);
        click(form->btnSendMMS);
        EXPECT_EQ(messages.texts().last(), step.refusal);
    }
    // A wrong password is the gateway's answer in the log, and the user stays logged out.
    form->editPassword->setText("wrong");
    click(form->btnLogin);
    EXPECT_TRUE(form->btnLogin->isEnabled());
    EXPECT_TRUE(lastLogLine(form->mmResultLog).contains(QLatin1String("Authorization failed")))
        << lastLogLine(form->mmResultLog).toStdString();
    form->editPassword->setText(KannelGateway::kPassword);
    logIn();
    // A typed hour that is no time of day, then a "No" to the question: nothing goes out.
    form->editReserveSi->setEditText("25");
    form->editReserveBun->setEditText("30");
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("앗! 전송시간이 올바르지 않습니다..!")));
    form->editReserveSi->setEditText("시");
    messages.answer(core::Answer::No);
    click(form->btnSendMMS);
    EXPECT_EQ(messages.texts().last(), kConfirm);
    EXPECT_FALSE(form->PanelWait->isVisible());
    ASSERT_TRUE(kannel->drain()) << "a later marker proves the earlier messages are through";
    EXPECT_TRUE(deliveredTo("01055500008", 0).isEmpty());
    EXPECT_EQ(sentMarks(), QStringList{"첫째="});
    click(form->btnLogout);
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("★★★ 로그아웃 완료 ★★★"));
    EXPECT_TRUE(form->btnLogin->isEnabled());
    EXPECT_FALSE(form->btnLogout->isEnabled());
}

namespace {

const QString kMmsPassword = QStringLiteral("사진-Pw-1");
const QString kRefused = QStringLiteral("01077700002");
const QString kSlow = QStringLiteral("01077700004"); // answered after 1.5 s

class MmsSendRun : public SendRun {
protected:
    static void SetUpTestSuite() {
        gateway.start(QStringList{"--account", "tester:" + kMmsPassword, "--account", "xuser:plain-Pw1", "--refuse",
                                  kRefused, "--slow", kSlow,
                                  "--slow-ms", "1500", "--report-ms", "100"});
    }
    static void TearDownTestSuite() { gateway.stop(); }
    void SetUp() override {
        ASSERT_TRUE(gateway.started()) << gateway.why();
        SendRun::SetUp();
        useMmsGateway(*gateway, 5000);
    }

    static inline SuiteGateway<MmsGatewayProcess> gateway;
};

} // namespace

TEST_F(MmsSendRun, PictureRunRefusesWhatTheRecordsCannotCarryThenSendsAndReports) {
    const QString longName = QStringLiteral("가나다라마바사아자차카타파하가나다라마바"); // 40 bytes
    setTargets({{0, "홍길동", "01077700001", "", ""}, {0, "거절", kRefused, "", ""}, {0, longName, "01077700003", "", ""}});
    storeAccount("tester", kMmsPassword, QStringLiteral("사진 소식"), "0212345678");
    const int before = gateway->messages().size();
    show();

    // Pictures need a login; four are refused and the three chosen before stay.
    messages.answer(core::Answer::Ok);
    click(form->MMsButton);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("앗! 먼저 로그인을 하십시오..!"));
    logIn();
    const QStringList three = {jpeg(1), jpeg(2), jpeg(3)};
    files.answerMany(three);
    click(form->MMsButton);
    ASSERT_EQ(form->MMxFiles->count(), 3);
    EXPECT_EQ(files.asked.last().title, QStringLiteral("사진규격: jpg(jpeg) 가로 320 * 세로 240 픽셀 미만 / 300K 미만 권장"));
    files.answerMany({jpeg(4), jpeg(5), jpeg(6), jpeg(7)});
    messages.answer(core::Answer::Ok);
    click(form->MMsButton);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("선택한 이미지 파일이 너무 많습니다."));
    ASSERT_EQ(form->MMxFiles->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->MMxFiles->item(i)->text(), three[i]);

    // A subject of 68 bytes and a merged message of 2020 bytes are refused before anything is sent.
    form->MMsMessage->setPlainText(QStringLiteral("본문"));
    form->editSubject->setText(QString(34, QChar(0xAC00)));
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("앗! 발신제목이 너무 깁니다..!")))
        << messages.texts().last().toStdString();
    form->editSubject->setText(QString(33, QChar(0xAC00)) + "a");
    const QString message = QStringLiteral("[이름]") + QString(2020 - 40, QLatin1Char('m'));
    form->MMsMessage->setPlainText(message);
    ASSERT_EQ(form->MMsMessage->toPlainText(), message) << "1986 bytes fit the message box";
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_TRUE(messages.texts().last().startsWith(
        QStringLiteral("앗! 발송대상 3 번째 자료(%1)의 메시지가 (이름을 넣은 뒤) 너무 깁니다..!").arg(longName)))
        << messages.texts().last().toStdString();
    EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("2019 바이트까지")));
    EXPECT_EQ(gateway->messages().size(), before) << "nothing went out";
    EXPECT_EQ(sentMarks(), (QStringList{"홍길동=", "거절=", longName + "="}));

    // One byte less goes out, the name merged into each message, with the three pictures.
    form->MMsMessage->setPlainText(QStringLiteral("[이름]") + QString(2019 - 40, QLatin1Char('m')));
    messages.answer(core::Answer::Yes);
    messages.answer(core::Answer::Ok); // the two delivery reports
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 2, 실패: 1) ★★★"));
    EXPECT_EQ(sentMarks(), (QStringList{"홍길동=True", "거절=", longName + "=True"}));
    const QJsonArray stored = gateway->messages();
    ASSERT_EQ(stored.size(), before + 2);
    const QJsonObject first = stored[before].toObject(), second = stored[before + 1].toObject();
    EXPECT_EQ(first["to"].toString(), "01077700001");
    EXPECT_EQ(first["text"].toString(), QStringLiteral("홍길동") + QString(2019 - 40, QLatin1Char('m')));
    EXPECT_EQ(second["text"].toString(), longName + QString(2019 - 40, QLatin1Char('m')));
    EXPECT_EQ(platform::cp949::byteLength(second["text"].toString()), 2019);
    EXPECT_EQ(first["subject"].toString(), QString(33, QChar(0xAC00)) + "a");
    EXPECT_EQ(first["images"].toArray().size(), 3);
    EXPECT_EQ(second["images"].toArray().size(), 3);

    // The delivery reports reach the open window after the run, one box each.
    const QDeadlineTimer deadline(10000);
    while (messages.texts().count(QStringLiteral("발송 성공 (Non-blocking, window message callback)")) < 2 &&
           !deadline.hasExpired())
        QTest::qWait(50);
    EXPECT_EQ(messages.texts().count(QStringLiteral("발송 성공 (Non-blocking, window message callback)")), 2);

    // "첵크제거" lets the next run send to every target again.
    clickTab(1);
    messages.answer(core::Answer::Yes);
    click(form->Targets->Button25);
    EXPECT_EQ(sentMarks(), (QStringList{"홍길동=False", "거절=False", longName + "=False"}));
}

// While the gateway takes its time the window keeps painting with the wait panel and the progress up,
// and a real click on "화면닫기" reaches it only when the run is over.
TEST_F(MmsSendRun, ARunWithASlowGatewayKeepsTheWindowPaintingAndHoldsClicksBack) {
    setTargets({{0, "느림", kSlow, "", ""}, {0, "빠름", "01077700001", "", ""}});
    storeAccount("tester", kMmsPassword, QStringLiteral("제목"), "0212345678");
    show();
    logIn();
    form->MMsMessage->setPlainText(QStringLiteral("천천히"));
    struct Seen {
        bool panel;
        int progress;
    };
    QList<Seen> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { seen.append({form->PanelWait->isVisible(), form->Progress1->value()}); });
    watch.start(100);
    // A real click through the X server, as the user would make it.
    const QPoint closeAt = form->btnClose->mapToGlobal(form->btnClose->rect().center());
    QTimer::singleShot(500, [&] {
        QProcess::startDetached("xdotool", {"mousemove", QString::number(closeAt.x()), QString::number(closeAt.y()),
                                            "click", "1"});
    });
    messages.answer(core::Answer::Yes);
    messages.answer(core::Answer::Ok); // delivery reports after the run
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    watch.stop();
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 2, 실패: 0) ★★★"));
    ASSERT_GE(seen.size(), 5) << "timers ran during the run: the window was not frozen";
    EXPECT_TRUE(seen.first().panel);
    EXPECT_EQ(seen.first().progress, 0);
    EXPECT_TRUE(form->isVisible()) << "the click did not reach the window during the run";
    // Held back, not lost: like a click queued behind a blocking call, it takes effect afterwards.
    const QDeadlineTimer deadline(3000);
    while (form->isVisible() && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(form->isVisible());
}

// Another running copy holding the tables: the run stops before a message goes out that could not be
// marked as sent, and goes through once the other copy lets go.
TEST_F(MmsSendRun, AnotherCopyHoldingTheTargetsStopsTheRunBeforeAnythingIsSent) {
    setTargets({{0, "하나", "01077700001", "", ""}});
    storeAccount("tester", kMmsPassword, QStringLiteral("제목"), "0212345678");
    show();
    logIn();
    form->MMsMessage->setPlainText(QStringLiteral("본문"));
    const int before = gateway->messages().size();
    OtherCopyEditing other;
    ASSERT_TRUE(other.start(DATA_EDIT_HOLDER, db.path()));

    messages.answer(core::Answer::Yes);
    messages.answer(core::Answer::Ok);
    click(form->btnSendMMS);
    EXPECT_EQ(messages.texts().last(), data::kInUseMessagingMessage);
    EXPECT_TRUE(form->mmResultLog->toPlainText().contains(
        QStringLiteral("발송을 멈추었습니다. 1 번째 자료부터는 보내지 않았습니다.")));
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 0, 실패: 0) ★★★"));
    EXPECT_EQ(gateway->messages().size(), before);

    ASSERT_TRUE(other.post());
    click(form->btnSendMMSrd);
    messages.answer(core::Answer::Yes);
    messages.answer(core::Answer::Ok); // the delivery report
    click(form->btnSendMMS);
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 1, 실패: 0) ★★★"));
    EXPECT_EQ(sentMarks(), QStringList{"하나=True"});
    EXPECT_EQ(gateway->messages().size(), before + 1);
    QTest::qWait(500); // the delivery report's box
}

// The user's own path with pointer and keys through the X server: the password through its dialog,
// login, a message with the name merge chosen from the list, and the run.
TEST_F(MmsSendRun, RealPointerAndKeysThroughTheXServer) {
    setTargets({{0, "하나", "01077700001", "", ""}, {0, "둘", "01077700003", "", ""}});
    storeAccount("xuser", "", QStringLiteral("제목"), "0212345678");
    show();
    const int before = gateway->messages().size();

    // The keys wait until the dialog is the active window with the focus in its box; the helper is ended at the end of this block in any case, and a dialog the keys never
    // reached is closed after 15 s so the test fails instead of hanging.
    {
        const auto keys = realKeysWhen(
            [] {
                auto* dialog = qobject_cast<messaging::TQuillsendPassForm*>(QApplication::activeModalWidget());
                return dialog && dialog->isActiveWindow() && dialog->Edit1->hasFocus();
            },
            {{"type", "--delay", "20", "plain-Pw1"}, {"key", "Return"}});
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        watchdog.start(15000);
        realClick(form->editPassword); // the dialog runs in here until Enter stores the password
    }
    QDeadlineTimer deadline(5000);
    while (form->editPassword->text() != QLatin1String("plain-Pw1") && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_EQ(form->editPassword->text(), QStringLiteral("plain-Pw1"));
    EXPECT_FALSE(data::MsgUsrTable::read(db).value.pass.isEmpty());
    EXPECT_NE(data::MsgUsrTable::read(db).value.pass, QStringLiteral("plain-Pw1")) << "stored scrambled";

    realClick(form->btnLogin);
    ASSERT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("★★★ 로그인 완료 ★★★"));
    realClick(form->MMsMessage);
    realKeys({"type", "--delay", "20", "hi "});
    deadline = QDeadlineTimer(5000);
    while (form->MMsMessage->toPlainText() != QLatin1String("hi ") && !deadline.hasExpired())
        QTest::qWait(50);
    realClick(form->ComboBox2);
    deadline = QDeadlineTimer(5000);
    while (!form->ComboBox2->view()->isVisible() && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(form->ComboBox2->view()->isVisible()) << "the list is open before the keys";
    realKeys({"key", "Down", "Return"});
    deadline = QDeadlineTimer(5000);
    while (!form->MMsMessage->toPlainText().endsWith(QStringLiteral("[이름]")) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_EQ(form->MMsMessage->toPlainText(), QStringLiteral("hi [이름]"));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 9 / 2000 byte "));

    messages.answer(core::Answer::Yes);
    messages.answer(core::Answer::Ok); // the delivery reports
    messages.answer(core::Answer::Ok);
    realClick(form->btnSendMMS);
    EXPECT_EQ(lastLogLine(form->mmResultLog), QStringLiteral("이미지 발송을 실행하였습니다(성공: 2, 실패: 0) ★★★"));
    const QJsonArray stored = gateway->messages();
    ASSERT_EQ(stored.size(), before + 2);
    EXPECT_EQ(stored[before].toObject()["text"].toString(), QStringLiteral("hi 하나"));
    EXPECT_EQ(stored[before + 1].toObject()["text"].toString(), QStringLiteral("hi 둘"));
    EXPECT_EQ(sentMarks(), (QStringList{"하나=True", "둘=True"}));
    QTest::qWait(500); // the delivery reports' boxes
}
