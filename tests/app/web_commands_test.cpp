// F6 and F7 pressed on the main window: the page of a running headless chromium and a saved HTML
// file become pages at their full height; with no browser listening, the error box and no page.
#include "HeadlessChromium.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "WebTestSupport.h"
#include "app/GuideTab.h"
#include "app/TFormMain.h"
#include "core/IniFile.h"
#include "core/SiteAddresses.h"
#include "output/launch/TF_WebSite.h"
#include "web/TfmWebCapture.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

struct WebCommands : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<app::TFormMain> form;
    QTemporaryDir pagesDir;
    QTimer applier;

    void SetUp() override {
        // A test before may have told the application to end (the accepted update does); until a main
        // loop runs again every modal loop would return at once. One short main loop clears that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        form = std::make_unique<app::TFormMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Presses "적용" as soon as a capture window has painted its page.
        applier.setInterval(20);
        QObject::connect(&applier, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* capture = qobject_cast<web::TfmWebCapture*>(w))
                    if (capture->isVisible() && capture->btnSaveBitmap->isEnabled())
                        capture->btnSaveBitmap->click();
        });
        applier.start();
    }
    void setPorts(const QString& ports) {
        core::IniFile(core::SiteAddresses::settingsFile())
            .WriteString(QStringLiteral("Web"), QStringLiteral("DebugPorts"), ports);
    }
    QString bandFile(int width, int height) {
        const QString path = pagesDir.filePath(QStringLiteral("bands.html"));
        EXPECT_TRUE(writeText(path, bandPage(width, height)));
        return path;
    }
    void press(Qt::Key key) {
        form->activateWindow();
        QTest::keyClick(form->windowHandle(), key);
    }
};

TEST_F(WebCommands, F6CapturesThePageOfTheRunningBrowserAtFullHeight) {
    HeadlessChromium chromium(QUrl::fromLocalFile(bandFile(1000, 5000)).toString());
    ASSERT_TRUE(chromium.waitReady()) << "chromium's endpoint did not answer";
    setPorts(QStringLiteral("%1").arg(chromium.port));
    press(Qt::Key_F6);
    ASSERT_EQ(form->pages().pageCount(), 1) << messages.texts().join(' ').toStdString();
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);
    EXPECT_TRUE(bandsInPlace(form->pages().ActivePageImage()->picture().image(), 1000, 5000));
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(WebCommands, F6WithNothingListeningShowsTheErrorBoxAndMakesNoPage) {
    setPorts(QStringLiteral("%1").arg(HeadlessChromium::freePort()));
    messages.answer(core::Answer::Ok);
    press(Qt::Key_F6);
    EXPECT_EQ(form->pages().pageCount(), 0);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].title, "에러");
    EXPECT_EQ(messages.asked[0].icon, core::Icon::Critical);
    EXPECT_TRUE(messages.asked[0].text.contains("--remote-debugging-port=9222"));
    EXPECT_EQ(form->PageControlM->currentIndex(), 1); // the tab changes even when the capture fails
}

// A browser that shows only its own pages is running but has no web page: it is told so, not that no
// browser runs.
TEST_F(WebCommands, F6WithTheBrowserShowingOnlyItsOwnPagesSaysThereIsNoWebPage) {
    HeadlessChromium chromium(QStringLiteral("chrome://version/"));
    ASSERT_TRUE(chromium.waitReady(60000, false)) << "chromium's endpoint did not answer";
    setPorts(QStringLiteral("%1").arg(chromium.port));
    messages.answer(core::Answer::Ok);
    press(Qt::Key_F6);
    EXPECT_EQ(form->pages().pageCount(), 0);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].title, "에러");
    EXPECT_TRUE(messages.asked[0].text.contains("캡쳐할 웹 페이지가 없습니다"))
        << messages.asked[0].text.toStdString();
    EXPECT_FALSE(messages.asked[0].text.contains("실행이 안되어")) << messages.asked[0].text.toStdString();
}

TEST_F(WebCommands, F7CapturesAChosenHtmlFile) {
    dialogs.answer(bandFile(800, 2600));
    press(Qt::Key_F7);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_TRUE(bandsInPlace(form->pages().ActivePageImage()->picture().image(), 800, 2600));
}

} // namespace

namespace {
// Records the addresses handed to the desktop's browser instead of starting one.
class ExternalBrowser : public QObject {
    Q_OBJECT
public:
    ExternalBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~ExternalBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
} // namespace

// The "URL" button shows the address window modally: the click returns once the window is closed.
TEST_F(WebCommands, UrlButtonOpensTheAddressWindowModallyThatLoadsIntoTheGuideUnlessOutsideIsTicked) {
    ExternalBrowser outside;
    auto* site = form->findChild<output::TF_WebSite*>(QStringLiteral("F_WebSite"));
    ASSERT_NE(site, nullptr);
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(site));
        wasModal = QApplication::activeModalWidget() == site;
        site->WebSite->setText(QStringLiteral("http://example.test/"));
        form->CheckWeb1->setChecked(false);
        site->Button1Click();
        EXPECT_TRUE(outside.opened.isEmpty()) << "the embedded guide browser shows the site";
        form->CheckWeb1->setChecked(true);
        site->Button1Click();
        EXPECT_TRUE(site->isVisible()) << "the window stays open after a visit";
        site->Button2->click();
    });
    QTest::mouseClick(form->guideTab->WbButton1, Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(site->isVisible());
    EXPECT_EQ(outside.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.test/"))});
}

#include "web_commands_test.moc"
