// The service pages of the MMS window in its real browser, served by the MMS gateway of tools/.
#include "GatewayFixtures.h"
#include "QuillsendFixture.h"

#include "messaging/XroshotSDK.h"
#include "web/TWebBrowser.h"

#include "controls/TCustomPageControles.h"
#include "controls/TCustomTabSheetes.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrlQuery>

namespace {

// Every test in the suite shares one MMS gateway process, started with the single account
// tester:pw.
class ServicePages : public QuillsendFixture {
protected:
    // The gateway starts once per suite, and each SetUp asserts it started so a failed start fails
    // every test with the reason.
    static void SetUpTestSuite() { gateway.start(QStringList{"--account", "tester:pw"}); }
    static void TearDownTestSuite() { gateway.stop(); }
    void SetUp() override {
        ASSERT_TRUE(gateway.started()) << gateway.why();
        QuillsendFixture::SetUp();
        useMmsGateway(*gateway, 5000);
        // The hook must be set before make() so the window builds a real TWebBrowser. Otherwise
        // the qobject_cast below gives nullptr.
        hooks.makeBrowser = [](QWidget* parent) -> QWidget* { return new web::TWebBrowser(parent); };
        make();
        storeAccount("tester", "pw");
        show();
        browser = qobject_cast<web::TWebBrowser*>(form->WebBrowser1);
        ASSERT_NE(browser, nullptr);
    }
    void TearDown() override {
        messaging::XroshotLogout();
        QuillsendFixture::TearDown();
    }
    // Waits until the browser shows the page at `path` titled `title` (the title of the page before
    // stays while the next one loads) and returns the title it has then.
    QString shownPage(const QString& path, const QString& title) {
        // Polls every 50 ms for up to 20 s. The path and the title must both match, because the
        // old title stays while the next page loads.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !(browser->url().path() == path && browser->title() == title))
            QTest::qWait(50);
        // When the path never matched, this returns the whole URL in angle brackets, so a failed
        // comparison shows where the browser ended up.
        return browser->url().path() == path ? browser->title() : QStringLiteral("<%1>").arg(browser->url().toString());
    }

    web::TWebBrowser* browser = nullptr;
    static inline SuiteGateway<MmsGatewayProcess> gateway;
};

} // namespace

TEST_F(ServicePages, ButtonsShowTheServicesPagesInTheWindowsBrowser) {
    // From the send tab, "팩스수신" brings the pages tab forward with the received faxes.
    click(form->btnFaxSusin);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
    EXPECT_EQ(shownPage("/MessageReceive.jsp", QStringLiteral("팩스수신")), QStringLiteral("팩스수신"));

    click(form->btnOpenUrl);
    EXPECT_EQ(shownPage("/MessageList.jsp", QStringLiteral("발송내역")), QStringLiteral("발송내역"));
    click(form->btnYogum);
    EXPECT_EQ(shownPage("/MyUseList.jsp", QStringLiteral("사용요금 조회")), QStringLiteral("사용요금 조회"));
    click(form->btnKtGaib2);
    EXPECT_EQ(shownPage("/SignUp.jsp", QStringLiteral("회원가입")), QStringLiteral("회원가입"));
    // The sign-up page must be opened with the bcode query item set to PIXORA60.
    EXPECT_EQ(QUrlQuery(browser->url()).queryItemValue("bcode"), QStringLiteral("PIXORA60"));

    click(form->btnSayong3);
    click(form->btnSayongMms);
    EXPECT_EQ(usageTexts, (QList<int>{3, 5}));
}

TEST_F(ServicePages, ThePagesTabWidensForALoggedInUserAndEnlargesToTheWorkArea) {
    // Polls every 20 ms for up to 3 s for the frame the server reports, then returns the last
    // frame seen so a mismatch shows the real one.
    auto waitForFrame = [&](const QRect& want) {
        const QDeadlineTimer deadline(3000);
        while (frameOnServer(form.get()) != want && !deadline.hasExpired())
            QTest::qWait(20);
        return frameOnServer(form.get());
    };
    clickTab(2);
    // Keeping the first top-left means only the size changes in the expected rectangles: 750×626
    // logged out and 940×626 logged in.
    const QPoint at = frameOnServer(form.get()).topLeft();
    EXPECT_EQ(waitForFrame({at, QSize(750, 626)}).size(), QSize(750, 626)) << "not logged in";
    clickTab(0);
    click(form->btnLogin);
    ASSERT_FALSE(form->btnLogin->isEnabled());
    clickTab(2);
    EXPECT_EQ(waitForFrame({at, QSize(940, 626)}).size(), QSize(940, 626));

    // The enlarge button must make the frame cover the screen's whole available geometry.
    click(form->btnHamyunBig);
    const QRect area = form->screen()->availableGeometry();
    EXPECT_EQ(waitForFrame(area), area);
}
