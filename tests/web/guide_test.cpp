// The guide tab's work: favourites from shortcut files and browser bookmarks, the page text capture
// with its naming, duplicate and encoding rules, and where addresses open.
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "WebTestSupport.h"
#include "platform/Cp949.h"
#include "platform/Platform.h"
#include "web/Favourites.h"
#include "web/GuideBrowser.h"
#include "web/PageText.h"
#include "web/TWebBrowser.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using web::Favourite;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The [DEFAULT] section comes before [InternetShortcut], so its BASEURL must not be taken as the
// address.
QByteArray shortcut(const char* url) {
    return QByteArray("[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=") + url + "\r\nIconIndex=0\r\n";
}

QStringList captions(const QList<Favourite>& list) {
    QStringList out;
    for (const Favourite& f : list)
        out << f.caption;
    return out;
}

TEST(Favourites, ShortcutFolderChromiumAndFirefoxBookmarksBecomeOneMenu) {
    QTemporaryDir home;
    const QString favs = home.filePath("Favorites");
    write(favs + "/네이버.url", shortcut("https://www.naver.com/"));
    write(favs + "/Local page.url", shortcut("file:///tmp/x.html"));
    write(favs + "/업무/Sub/deep.url", shortcut("http://example.com/deep"));
    // A 250-character name is expected back as 200 characters followed by "..".
    write(favs + "/" + QString(250, QChar('a')) + ".url", shortcut("http://example.com/long"));
    write(favs + "/damaged.url", QByteArray("\x00\x01\x02garbage", 10));
    write(favs + "/no-address.url", "[InternetShortcut]\r\nIconFile=x\r\n");
    write(favs + "/starts-a-program.url",
          shortcut("file:///usr/bin/xterm") + shortcut("javascript:alert(1)"));
    // The damaged, address-less, script and .txt files are all missing from the expected captions
    // below.
    write(favs + "/script.url", shortcut("javascript:alert(1)"));
    write(favs + "/not-a-shortcut.txt", "URL=http://x/");

    const QString config = home.filePath(".config");
    write(config + "/chromium/Default/Bookmarks", R"({"roots":{
        "bookmark_bar":{"name":"북마크바","type":"folder","children":[
            {"name":"Debian","type":"url","url":"https://www.debian.org/"},
            {"name":"Tools","type":"folder","children":[{"name":"Qt","type":"url","url":"https://www.qt.io/"}]},
            {"name":"bad","type":"url","url":"chrome://settings"}]},
        "other":{"name":"기타","type":"folder","children":[]}}})");
    write(config + "/chromium/Profile 1/Bookmarks", "{ not json");

    // A Firefox profile; its database must stay as it was (it is read from a copy).
    const QString places = home.filePath(".mozilla/firefox/abc.default/places.sqlite");
    QDir().mkpath(QFileInfo(places).path());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ff");
        db.setDatabaseName(places);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
        q.exec(
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER, "
            "position INTEGER, title TEXT, guid TEXT)");
        // The 'place:' entry "Recent" is not expected among the menu's children; only Mozilla is.
        q.exec("INSERT INTO moz_places VALUES (1,'https://www.mozilla.org/'),(2,'place:sort=8')");
        q.exec("INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),"
               "(2,2,NULL,1,0,'menu','menu________'),(3,1,1,2,0,'Mozilla','aaaaaaaaaaaa'),"
               "(4,1,2,2,1,'Recent','bbbbbbbbbbbb')");
        db.close();
    }
    QSqlDatabase::removeDatabase("ff");
    // A SHA-1 of the whole file before and after reading shows the database was not changed.
    const auto digest = [&] {
        QFile f(places);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray before = digest();

    const QList<Favourite> all = web::readAllFavourites(favs, home.path(), config);
    // The folder comes first, then the shortcuts alphabetically ignoring case ("aaa…" before
    // "Local page"), then the Chromium and Firefox groups.
    ASSERT_EQ(captions(all),
              QStringList({"업무", QString(200, QChar('a')) + "..", "Local page", "starts-a-program",
                           "네이버", "Chromium 북마크", "Firefox 북마크 (abc.default)"}));
    EXPECT_EQ(all[0].children[0].caption, "Sub");
    EXPECT_EQ(all[0].children[0].children[0].url, QUrl("http://example.com/deep"));
    EXPECT_EQ(all[4].url, QUrl("https://www.naver.com/"));
    const Favourite& chromium = all[5];
    ASSERT_EQ(captions(chromium.children), QStringList({"북마크바"}));
    EXPECT_EQ(captions(chromium.children[0].children), QStringList({"Debian", "Tools"}));
    EXPECT_EQ(chromium.children[0].children[1].children[0].url, QUrl("https://www.qt.io/"));
    ASSERT_EQ(all[6].children.size(), 1);
    EXPECT_EQ(captions(all[6].children[0].children), QStringList({"Mozilla"}));
    EXPECT_EQ(digest(), before);

    // The menu: a sub-menu per folder, an item per address; choosing one hands over its address.
    QMenu menu;
    QList<QUrl> opened;
    web::fillFavouritesMenu(&menu, all, [&](const QUrl& u) { opened << u; });
    // There is one action per top-level entry. The folder at 0 becomes a sub-menu, and action 4 is
    // the naver shortcut.
    ASSERT_EQ(menu.actions().size(), 7);
    ASSERT_NE(menu.actions()[0]->menu(), nullptr);
    menu.actions()[4]->trigger();
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://www.naver.com/")}));
}

// Only an exact lower-case ".txt" ending is left alone. Any other name gets ".txt" appended, so
// memo.TXT becomes memo.TXT.txt.
TEST(PageText, SavedNamesEndInLowerCaseTxt) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/t/2025-03-14 PM 02-05-09.txt", "/t/2025-03-14 PM 02-05-09.txt"},
        {"/t/memo", "/t/memo.txt"},
        {"/t/memo.TXT", "/t/memo.TXT.txt"},
        {"/t/memo.Txt", "/t/memo.Txt.txt"},
        {"/t/memo.txt.bak", "/t/memo.txt.bak.txt"},
        {"/t/한글.txt", "/t/한글.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::pageTextFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved)) << c.chosen;
}

TEST(PageText, LinesEndInCrLfInCodePage949UnlessACharacterWouldBeLost) {
    // Both "\n" and "\r\n" end a line, and the inner empty line is kept. The final newline does
    // not add an empty last line.
    const QStringList korean = web::splitPageText(QStringLiteral("가나다\n똠 ★①\r\n\nlast\n"));
    EXPECT_EQ(korean, QStringList({"가나다", "똠 ★①", "", "last"}));
    // Every character fits CP949, so the bytes are CP949 with CRLF after every line, including the
    // last, and no BOM.
    const QByteArray ansi = web::pageTextBytes(korean);
    EXPECT_EQ(ansi, platform::cp949::encode(QStringLiteral("가나다\r\n똠 ★①\r\n\r\nlast\r\n")));
    EXPECT_FALSE(ansi.startsWith("\xEF\xBB\xBF"));

    // The emoji and the Greek text cannot be held in CP949, so the whole text falls back to UTF-8
    // with a BOM.
    const QStringList mixed = {QStringLiteral("한글 and 中文 😀"), QStringLiteral("Ελληνικά ñ")};
    const QByteArray utf8 = web::pageTextBytes(mixed);
    EXPECT_EQ(utf8,
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("한글 and 中文 😀\r\nΕλληνικά ñ\r\n").toUtf8());
}

// The widgets are children of `window`, which deletes them. `guide` is declared after them because
// members are built in declaration order and it takes them as arguments.
struct Guide : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    QWidget window;
    QWidget* panel7 = new QWidget(&window);
    QCheckBox* checkText = new QCheckBox(&window);
    QCheckBox* checkWeb = new QCheckBox(&window);
    web::GuideBrowser guide{panel7, &window, checkText, checkWeb};
    QStringList opened;

    Guide() {
        new QVBoxLayout(panel7);
        // The guide is made to record each outside opening and report success, so no program is
        // launched.
        guide.openExternally = [this](const QString& t) {
            opened << t;
            return true;
        };
    }
    // Writes the page into the app folder and waits up to 20 s for the browser to report the
    // document complete.
    void load(const QString& html) {
        const QString path = appDir.file("page.html");
        writeText(path, html);
        QSignalSpy done(guide.WebBrowser1(), &web::TWebBrowser::DocumentComplete);
        guide.Navigate(path);
        ASSERT_TRUE(done.wait(20000));
    }
    // Runs the text capture and waits until it has asked for a name and finished.
    void captureText() {
        // The count taken before the click lets the wait notice a new dialog or message, or a
        // save. The short wait then lets work following that point finish.
        const int asked = dialogs.asked.size() + messages.asked.size();
        QSignalSpy saved(&guide, &web::GuideBrowser::textSaved);
        guide.Button2Click();
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.asked.size() + messages.asked.size() > asked || saved.size() > 0,
                                 20000);
        QTest::qWait(50);
    }
};

TEST_F(Guide, TextCaptureSavesTheBodyTextAndRefusesADuplicate) {
    load(QStringLiteral("<!DOCTYPE html><html><head><meta charset=utf-8></head><body><p>가나다 첫 줄</p>"
                        "<p>둘째 줄</p></body></html>"));
    // The chosen name has no extension, so the file is expected as memo.txt. Its folder is created
    // first.
    const QString chosen = appDir.file("개별저장/캡쳐텍스트/memo");
    QDir().mkpath(QFileInfo(chosen).path());
    dialogs.answer(chosen);
    captureText();
    ASSERT_EQ(dialogs.asked.size(), 1);
    // The dialog opens in the capture folder and proposes a time-stamped name ending in .txt.
    EXPECT_EQ(dialogs.asked[0].directory, appDir.file("개별저장/캡쳐텍스트"));
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d (AM|PM) \d\d-\d\d-\d\d\.txt$)")
                    .match(dialogs.asked[0].fileName)
                    .hasMatch())
        << dialogs.asked[0].fileName.toStdString();
    QFile saved(chosen + ".txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The paragraphs come out separated by an empty line, in CP949 with CRLF.
    EXPECT_EQ(bytes, platform::cp949::encode(QStringLiteral("가나다 첫 줄\r\n\r\n둘째 줄\r\n")));
    EXPECT_EQ(opened, QStringList({chosen + ".txt"})); // not ticked: opened afterwards
    saved.close();

    // The same name again: refused, the file stays as it was, nothing opened.
    checkText->setChecked(true);
    dialogs.answer(chosen);
    messages.answer(core::Answer::Ok);
    captureText();
    EXPECT_EQ(messages.texts(), QStringList({"앗! 동일한 이름의 파일이 있습니다..!"}));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Guide, TickedTextOptionOnlyWritesAndCancelWritesNothing) {
    load(QStringLiteral("<html><body>x</body></html>"));
    checkText->setChecked(true);
    // A cancelled dialog writes nothing and asks no message. The second capture with only.TXT is
    // saved as only.TXT.txt and, being ticked, is not opened.
    dialogs.answer(std::nullopt);
    captureText();
    dialogs.answer(appDir.file("only.TXT"));
    captureText();
    EXPECT_TRUE(QFile::exists(appDir.file("only.TXT.txt")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(Guide, AddressesOpenInsideOrOutsideAsTheOptionSaysAndNothingElseOpens) {
    guide.FavoritesMenu1UrlClick(QUrl("https://www.debian.org/"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(guide.pendingAddress(), "https://www.debian.org/"); // loads in the tab once it is made

    checkWeb->setChecked(true);
    guide.FavoritesMenu1UrlClick(QUrl("https://www.qt.io/"));
    guide.askAddress = [] { return std::optional<QString>("www.example.com"); };
    guide.WbButton1Click();
    EXPECT_EQ(opened, QStringList({"https://www.qt.io/", "http://www.example.com"}));

    // Addresses that would hand over to another program are refused, inside and outside, and so is
    // a program file opened outside.
    for (bool outside : {true, false}) {
        checkWeb->setChecked(outside);
        guide.askAddress = [] { return std::optional<QString>("mailto:someone@example.com"); };
        messages.answer(core::Answer::Ok);
        guide.WbButton1Click();
    }
    checkWeb->setChecked(true);
    messages.answer(core::Answer::Ok);
    guide.FavoritesMenu1UrlClick(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(messages.asked.size(), 3);
    EXPECT_FALSE(web::TWebBrowser::isOpenableAddress(QUrl("mailto:x@example.com")));
    EXPECT_FALSE(web::TWebBrowser::isOpenableAddress(QUrl("vscode://open")));
}

TEST_F(Guide, BackAndForwardAtTheEndsOfTheHistorySayWhere) {
    // A single page is at both ends of the history, so back and forward each show their own
    // message.
    load(QStringLiteral("<html><body>one</body></html>"));
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    guide.WbButton2Click();
    guide.WbButton3Click();
    EXPECT_EQ(messages.texts(), QStringList({"처음입니다..!", "맨끝입니다..!"}));
}

TEST_F(Guide, GuidePagesAreTheShippedOnesWithoutASiteAddress) {
    // A site path maps to the shipped file of the same name in the app folder's guide directory.
    EXPECT_EQ(web::GuideBrowser::guideAddress("/Pixora6-2.htm"), appDir.file("guide/Pixora6-2.htm"));
    EXPECT_EQ(web::GuideBrowser::startPage(), appDir.file("guide/Pixora60.htm"));
    guide.Button9Click();
    EXPECT_EQ(opened, QStringList({appDir.file("guide/frame1.htm")}));
}

// 852 x 645 is the whole window with the frame the window manager draws, centred with integer
// division; checked where the X server has the frame.
TEST_F(Guide, DefaultSizeIsTheFramedWindowCentredWithIntegerDivision) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    QWidget main;
    main.resize(500, 400);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The frame drawn by the window manager must exist before the frame size can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().size() != main.size(); }, 5000))
        << "the window manager drew no frame";
    web::GuideBrowser::Button8Click(&main);
    const QSize screen = main.screen()->geometry().size();
    // On a 1920x1080 screen this is (1068/2, 435/2), which is (534, 217); the half pixel is
    // dropped.
    const QRect want(QPoint((screen.width() - 852) / 2, (screen.height() - 645) / 2), QSize(852, 645));
    // The frame the X server reports is checked, not only what Qt believes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::windowSystem().activeWindowFrame() == want; }, 5000))
        << "the server has the frame at "
        << platform::windowSystem().activeWindowFrame().value_or(QRect()).width() << "x"
        << platform::windowSystem().activeWindowFrame().value_or(QRect()).height();
    EXPECT_EQ(main.frameGeometry(), want);
}

} // namespace
