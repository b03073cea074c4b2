// Start-up: the splash gate, settings read when the main window first shows, the companion clean-up.
#include "FullDisk.h"
#include "TempAppDir.h"
#include "TinyHttpServer.h"
#include "app/ShippedFiles.h"
#include "app/SiteAddresses.h"
#include "app/StartUp.h"
#include "app/TFormMain.h"
#include "app/TSplashForm.h"
#include "core/IniFile.h"
#include "platform/Cp949.h"
#include "web/TWebBrowser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using app::TFormMain;

// The splash is built with a 150 ms gate. Right after show, both FormCloseQuery and close refuse.
// waitUntilClosable returns no earlier than 150 ms and leaves the splash hidden, after which the
// query agrees.
TEST(Splash, RefusesToCloseUntilItsTimerFired) {
    QElapsedTimer clock;
    clock.start();
    app::TSplashForm splash(150);
    splash.show();
    EXPECT_FALSE(splash.FormCloseQuery());
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    splash.waitUntilClosable();
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.FormCloseQuery());
}

// A 1 ms gate has fired long before the 50 ms wait ends, so the first close already succeeds.
TEST(Splash, AGateThatAlreadyExpiredClosesAtOnce) {
    app::TSplashForm splash(1);
    splash.show();
    QTest::qWait(50);
    EXPECT_TRUE(splash.FormCloseQuery());
    EXPECT_TRUE(splash.close());
}

// The program speaks Korean on an English (or C) desktop: its locale, Qt's own texts, and the web
// engine's own pages, such as the error page of an address nobody answers.
TEST(StartUp, QtTextsAndTheWebEnginesOwnPagesAreKorean) {
    // The TempAppDir member gives startUp a fresh application folder for this test alone.
    TempAppDir appDir;
    std::unique_ptr<TFormMain> main =
        app::startUp(*qobject_cast<QApplication*>(QCoreApplication::instance()), 0);
    // The locale and Qt's translator are checked only after startUp. "Cancel" has one known Korean
    // text, while "Date Modified" only has to differ from the English.
    EXPECT_EQ(QLocale().language(), QLocale::Korean);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "취소");
    EXPECT_NE(QCoreApplication::translate("QFileSystemModel", "Date Modified"), "Date Modified");

    // Listening on port 0 takes a free port, and the server's scope frees it again, so nothing
    // answers there and the load must fail.
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closedPort = server.serverPort();
    }
    web::TWebBrowser browser;
    // WA_DontShowOnScreen lets the browser be shown and render its pages without a visible window.
    browser.setAttribute(Qt::WA_DontShowOnScreen);
    browser.resize(800, 600);
    browser.show();
    QSignalSpy completed(&browser, &web::TWebBrowser::DocumentComplete);
    browser.Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    // A load to a closed port still ends with DocumentComplete, and LoadFailed tells that end
    // apart from a success.
    ASSERT_TRUE(completed.wait(30000)) << "a failed load never completed";
    EXPECT_TRUE(browser.LoadFailed());
    QString text;
    bool answered = false;
    // toPlainText answers later through its callback, so the text is waited for with qWaitFor
    // instead of being read at once.
    browser.page()->toPlainText([&](const QString& t) {
        text = t;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    // 0xAC00 to 0xD7A3 is the Unicode range of precomposed Hangul syllables; a single such
    // character counts the error page as Korean.
    const bool hangul = std::any_of(text.begin(), text.end(),
                                    [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
    EXPECT_TRUE(hangul) << "the error page reads: " << text.toStdString();
}

namespace {

// ASSERT_TRUE in a void helper returns only from the helper: the calling test goes on, with the
// file left unwritten.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The TempAppDir is a fixture member, so it is made before and outlives the form each test body
// creates.
struct FirstShow : ::testing::Test {
    TempAppDir appDir;
    // Settings are read when the window first shows, so tests write their files before calling
    // this; waiting for exposure makes sure that first show has happened.
    void show(TFormMain& form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

} // namespace

TEST_F(FirstShow, WithoutSettingsTheLaunchersAreEmptyAndTheWindowHasItsDefaultSize) {
    TFormMain form;
    show(form);
    EXPECT_EQ(form.GrName1->text(), "");
    EXPECT_EQ(form.GrGyungro2->text(), "");
    // 845 x 653 is the size the window keeps when no Garo and Sero are given; the capture folders
    // and the feature text appear even without settings.
    EXPECT_EQ(form.size(), QSize(845, 653));
    EXPECT_TRUE(QDir(appDir.file("개별저장/캡쳐이미지")).exists());
    EXPECT_TRUE(QDir(appDir.file("개별저장/캡쳐텍스트")).exists());
    EXPECT_TRUE(QFile::exists(appDir.file("Pixora60.txt"))) << "the feature text ships with the program";
}

TEST_F(FirstShow, SettingsFileGivesSizeAndKoreanLauncherNames) {
    // GrpName1 is written as CP949 bytes and then read back as Korean, which pins the settings
    // file's decoding; GrpName2 is written but not checked.
    writeFile(appDir.file("CapForm.ini"), "[Config]\r\nGrpName1=" + platform::cp949::encode("그림판") +
                                              "\r\nGrGyungro1=/usr/bin/gimp\r\n"
                                              "GrpName2=뷰어\r\nGaro=1000\r\nSero=700\r\n");
    TFormMain form;
    show(form);
    EXPECT_EQ(form.GrName1->text(), "그림판");
    EXPECT_EQ(form.GrGyungro1->text(), "/usr/bin/gimp");
    // Garo and Sero give the width and height, here 1000 x 700.
    EXPECT_EQ(form.size(), QSize(1000, 700));
}

TEST_F(FirstShow, UnreadableWidthSkipsTheRestSilently) {
    // A marker server answering "11" would record a hit for any update check, and none is expected
    // after the unreadable width.
    TinyHttpServer site("11");
    core::IniFile(app::SiteAddresses::settingsFile()).WriteString("Default", "Site", site.base());
    writeFile(appDir.file("CapForm.ini"), "[Config]\r\nGaro=abc\r\nSero=700\r\nGrpName1=x\r\n");
    TFormMain form;
    // The size is taken before show, so the comparison after the failed read proves it was left
    // unchanged.
    const QSize before = form.size();
    show(form);
    // 300 ms gives an update check, were one started, time to reach the server.
    QTest::qWait(300);
    EXPECT_EQ(form.GrName1->text(), "x") << "the launcher fields are read before the size";
    EXPECT_EQ(form.size(), before);
    EXPECT_EQ(site.hits, 0) << "no update check after a failed step";
}

TEST_F(FirstShow, CompanionLeftoversAreRemoved) {
    // Three leftovers sit at the folder root and in the subfolder beside a user file; only the
    // leftovers must go.
    QDir(appDir.path()).mkpath("PixoraStudio");
    for (const char* name :
         {"PixoraStudio.exe", "PixoraStudio/PixoraStudio.exe", "PixoraStudio/PSCapture.dll"})
        writeFile(appDir.file(name), "x");
    writeFile(appDir.file("PixoraStudio/mine.txt"), "the user's own file");
    TFormMain form;
    show(form);
    EXPECT_FALSE(QFile::exists(appDir.file("PixoraStudio.exe")));
    EXPECT_FALSE(QFile::exists(appDir.file("PixoraStudio/PixoraStudio.exe")));
    EXPECT_FALSE(QFile::exists(appDir.file("PixoraStudio/PSCapture.dll")));
    EXPECT_TRUE(QFile::exists(appDir.file("PixoraStudio/mine.txt")));
}

TEST_F(FirstShow, DestroyingTheWindowRecordsAppDir) {
    { TFormMain form; }
    EXPECT_EQ(core::IniFile(app::SiteAddresses::settingsFile()).ReadString("Default", "Folder", ""),
              appDir.path());
}

// Files that ship with the program are copied through the checked writer: a full disk leaves no empty
// copy that would stop the next start from installing the real one.
TEST_F(FirstShow, ShippedFilesAreNeverLeftHalfCopied) {
    // The shipped text is read from the resources first, to compare with what installShippedFiles
    // writes on the second try.
    QFile shipped(":/shipped/Pixora60.txt");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    {
        // FullDisk is scoped so that only the first installShippedFiles runs while it lives; the
        // second call runs after it ends.
        FullDisk full;
        app::installShippedFiles();
    }
    // The failed copy leaves no file at all rather than an empty one, so the next install still
    // writes the full text.
    EXPECT_FALSE(QFile::exists(appDir.file("Pixora60.txt")));
    app::installShippedFiles();
    QFile copy(appDir.file("Pixora60.txt"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original);
}
