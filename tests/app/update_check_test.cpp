/*
 * These tests cover the update check, from judging the marker body, through fetching it over HTTP
 * from a local TinyHttpServer, to the question the main window asks. UpdateCheck is started with a
 * URL and reports one Outcome through its finished signal. The fetch helper turns a missing signal
 * into Failed. The form tests write the site address under Default/Site before constructing
 * TFormMain, because the check follows show. They script the message box's answer through
 * ScriptedMessages.
 */
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "TinyHttpServer.h"
#include "app/SiteAddresses.h"
#include "app/TFormMain.h"
#include "app/UpdateCheck.h"
#include "core/IniFile.h"

#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using app::UpdateCheck;

// judge compares the whole body exactly, so a trailing CRLF, a leading space, "11" or an empty
// body all count as a new version rather than as current.
TEST(UpdateMarker, OnlyExactlyTenMeansCurrent) {
    EXPECT_EQ(UpdateCheck::judge("10"), UpdateCheck::Outcome::Current);
    for (const QByteArray& body : {QByteArray("10\r\n"), QByteArray("11"), QByteArray(""), QByteArray(" 10")})
        EXPECT_EQ(UpdateCheck::judge(body), UpdateCheck::Outcome::NewVersion) << body.toStdString();
}

namespace {
// The spy is attached before start so that even a quick finished signal is caught; an empty spy
// after the 10 s wait is returned as Failed.
UpdateCheck::Outcome fetch(const QUrl& url) {
    UpdateCheck check;
    QSignalSpy done(&check, &UpdateCheck::finished);
    check.start(url);
    EXPECT_TRUE(done.wait(10000));
    // The Outcome arrives as the signal's first argument inside a QVariant, hence value<>.
    return done.isEmpty() ? UpdateCheck::Outcome::Failed : done.first().first().value<UpdateCheck::Outcome>();
}
} // namespace

TEST(UpdateMarker, FetchedOverHttpWithTheClassicHeaders) {
    TinyHttpServer site("11");
    EXPECT_EQ(fetch(QUrl(site.base() + "marker.txt")), UpdateCheck::Outcome::NewVersion);
    // The headers are checked in the raw request text the server captured.
    EXPECT_TRUE(site.request.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_TRUE(site.request.contains("Accept: text/html, */*"));

    TinyHttpServer current("10");
    EXPECT_EQ(fetch(QUrl(current.base() + "marker.txt")), UpdateCheck::Outcome::Current);
    // A 404 yields Failed even though it carries a body, so a failed response is not judged as a
    // marker.
    TinyHttpServer missing("not here", 404);
    EXPECT_EQ(fetch(QUrl(missing.base() + "marker.txt")), UpdateCheck::Outcome::Failed);
}

TEST(UpdateMarker, UnreachableServerFails) {
    quint16 port;
    {
        // The server is destroyed at once, so its port is free and the connection is refused.
        TinyHttpServer gone("10");
        port = gone.serverPort();
    }
    EXPECT_EQ(fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/m").arg(port))), UpdateCheck::Outcome::Failed);
}

TEST(UpdateQuestion, NewerVersionAsksAndNoLeavesTheProgramRunning) {
    TempAppDir appDir;
    TinyHttpServer site("11");
    core::IniFile(app::SiteAddresses::settingsFile()).WriteString("Default", "Site", site.base());
    ScriptedMessages messages;
    messages.answer(core::Answer::No);
    app::TFormMain form;
    form.show();
    // The question comes some time after show, hence the polling wait of up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(messages.asked.size(), 1, 10000);
    EXPECT_EQ(messages.asked[0].text, "새로운 업그레이드 판이 나왔습니다! 업데이트하시기 바랍니다!");
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNo);
    // Answering No keeps endingForUpdate false and leaves the window open.
    EXPECT_FALSE(form.endingForUpdate());
    EXPECT_TRUE(form.isVisible());
}

TEST(UpdateQuestion, NoWebAddressMeansNoRequest) {
    TempAppDir appDir;
    TinyHttpServer site("11");
    const QString settings = app::SiteAddresses::settingsFile();
    // No address at all, then addresses that are not web addresses (the last one points at the server).
    for (const QString& address : {QString(), QStringLiteral("file:///etc/passwd"),
                                   QStringLiteral("ftp://127.0.0.1:%1/").arg(site.serverPort())}) {
        if (!address.isEmpty()) core::IniFile(settings).WriteString("Default", "Site", address);
        ScriptedMessages messages;
        app::TFormMain form;
        form.show();
        QTest::qWait(300);
        // Finding no UpdateCheck child means no check was even created, not merely that it failed.
        EXPECT_EQ(form.findChild<UpdateCheck*>(), nullptr) << address.toStdString();
        EXPECT_TRUE(messages.asked.isEmpty()) << address.toStdString();
    }
    EXPECT_EQ(site.hits, 0);
}

// Records the web pages the program hands to the desktop's browser.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot named "open" for each http URL given to QDesktopServices::openUrl. The
    // destructor removes the handler so later tests are unaffected.
    BrowserRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~BrowserRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST(UpdateQuestion, YesOpensTheUpdatePageAndEndsWithoutPrompts) {
    TempAppDir appDir;
    TinyHttpServer site("11");
    core::IniFile(app::SiteAddresses::settingsFile()).WriteString("Default", "Site", site.base());
    BrowserRecorder browser;
    ScriptedMessages messages;
    messages.answer(core::Answer::Yes);
    app::TFormMain form;
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(form.endingForUpdate(), 10000);
    // The update page is the site base with "update/" appended.
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(site.base() + "update/")});
    // A page waiting to be saved is not asked about: the program ends as it is.
    form.pages().NewImagePage();
    form.pages().ActivePageImage()->AskToSave = 1;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(messages.asked.size(), 1) << "only the update question was asked";
    // The program asked the (here absent) main loop to end; one pass of a main loop clears that request,
    // so later tests in this process can run modal loops again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

#include "update_check_test.moc"
