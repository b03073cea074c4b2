/*
 * Drives the launcher commands and their windows without starting real outside programs or a
 * browser. ArgumentRecorder points the environment at a file, the recording program whose path is
 * built in writes its arguments there, and arguments() reads them back once per run. UrlRecorder
 * takes over http, https and file URLs from QDesktopServices so that opened addresses are only
 * collected. Each command is given a page, a path in one of the line edits and scripted message or
 * dialog answers. The checks then cover the arguments received, the files written, the messages
 * shown and the settings stored.
 */
#include "OutputFixture.h"
#include "core/IniFile.h"
#include "output/launch/GraphicLaunchers.h"
#include "output/launch/Launch.h"
#include "output/launch/TF_Gree.h"
#include "output/launch/TF_Grpexe.h"
#include "output/launch/TF_WebSite.h"

#include <QDesktopServices>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace output;

namespace {

// Runs the recording program through the launchers and reads back the arguments it received.
struct ArgumentRecorder {
    // Declared before `file` on purpose: members are built in declaration order, and `file` is
    // built from dir.filePath.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("args.txt"));
    // The variable is set in this process, so a program started from it afterwards inherits it and
    // knows where to write its arguments.
    ArgumentRecorder() { qputenv("PIXORA_RECORD_ARGS", file.toLocal8Bit()); }
    ~ArgumentRecorder() { qunsetenv("PIXORA_RECORD_ARGS"); }
    // PIXORA_RECORD_ARGS_PROGRAM is a build-time macro holding the path of the recording program.
    static QString program() { return QStringLiteral(PIXORA_RECORD_ARGS_PROGRAM); }
    std::optional<QStringList> arguments() {
        // Waits up to ten seconds. On a timeout it gives nullopt, which makes the comparison with
        // any list fail instead of hanging. The recording program renames its file into place only
        // when it is complete, so the file appearing means all arguments are in it.
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(file); }, 10000)) return std::nullopt;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        // Every argument is written with a trailing newline, so the split yields one empty element
        // at the end. For example "a\nb\n" gives ["a","b",""], and an empty file from a run with
        // no arguments gives [""].
        QStringList args = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Dropping that last empty element turns [""] into an empty list, which is what a run
        // without arguments is compared against.
        args.removeLast();
        // Removing the file makes the next call wait for a fresh run instead of reading this one
        // again.
        QFile::remove(file);
        return args;
    }
};

// Records what the desktop was asked to open, instead of starting a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // setUrlHandler names the receiving method as a string, so `open` has to be a slot. That is
    // why the class has Q_OBJECT and the file includes its moc output at the end.
    UrlRecorder() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // Unregisters all three schemes so later URLs are not delivered to an object that no longer
    // exists.
    ~UrlRecorder() override {
        for (const char* s : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
    // Each URL the desktop was asked to open, in call order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Members are built in order. The two line edits exist before `launchers` receives pointers to
// them, and they are destroyed after it. The recorder sets its environment variable before any
// test body runs.
struct LaunchersTest : OutputFixture {
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    QLineEdit path1, path2;
    GraphicLaunchers launchers{pages, &window, &path1, &path2};
    ArgumentRecorder recorder;
};

} // namespace

TEST_F(LaunchersTest, EditStartsTheSlotProgramWithThePicturePathAsOneArgument) {
    // Scripts the answer for the one message box that the click with no pages raises.
    messages.answer(core::Answer::Ok);
    launchers.ExButton12Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!")});

    pages.NewImagePage();
    pages.FillImagePage(solid(Qt::red, 20, 10), 0);
    path2.setText(ArgumentRecorder::program());
    launchers.ExButton22Click();
    // The launcher saves the page to Imsi.bmp in the app folder and passes that path as the only
    // argument.
    EXPECT_EQ(recorder.arguments(), QStringList{appDir.file(QStringLiteral("Imsi.bmp"))});
    // A page filled from a plain QImage is written as BMP data.
    EXPECT_EQ(QImageReader(TempImageFile()).format(), QByteArray("bmp"));

    // "실행" starts it with no arguments at all.
    launchers.ExButton23Click();
    // This relies on arguments() turning the empty file into an empty list.
    EXPECT_EQ(recorder.arguments(), QStringList{});
}

TEST_F(LaunchersTest, AppDirWithSpacesStaysOneArgumentAndJpegPagesWriteJpegData) {
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so the folder name keeps
    // its spaces and Korean text.
    QTemporaryDir spaced(QDir::tempPath() + QStringLiteral("/앱 폴더 with spaces XXXXXX"));
    core::AppPaths::setAppDir(spaced.path());
    const QImage decoded = solid(Qt::blue, 16, 16);
    pages.NewImagePage();
    // The page keeps the original JPEG bytes next to the decoded image.
    pages.FillActivePage(workspace::Picture::fromJpeg(jpegOf(decoded), decoded), 0, 0);
    path1.setText(ArgumentRecorder::program());
    launchers.ExButton12Click();
    const QString expected = spaced.path() + QStringLiteral("/Imsi.bmp");
    EXPECT_EQ(recorder.arguments(), QStringList{expected});
    // The file is named .bmp but holds JPEG data: the page's JPEG bytes are written as they are.
    EXPECT_EQ(QImageReader(expected).format(), QByteArray("jpeg"));
    core::AppPaths::setAppDir(appDir.path());
}

TEST_F(LaunchersTest, ProgramThatCannotStartGetsAMessage) {
    pages.NewImagePage();
    pages.FillImagePage(solid(Qt::red), 0);
    // Three cases: a path to a file that does not exist, an empty path and a path of only spaces.
    // Each case must produce exactly one message.
    const QStringList cases{appDir.file(QStringLiteral("없는 프로그램")), QString(), QStringLiteral("   ")};
    for (const QString& path : cases) {
        path1.setText(path);
        messages.answer(core::Answer::Ok);
        launchers.ExButton12Click();
    }
    ASSERT_EQ(messages.asked.size(), 3);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("앗! 프로그램을 실행할 수 없습니다")));
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("없는 프로그램")));
    // The empty path gets its own message. The spaces-only case is counted but its text is not
    // checked.
    EXPECT_EQ(messages.asked[1].text, QStringLiteral("앗! 실행할 프로그램의 경로가 없습니다..!"));
}

TEST_F(LaunchersTest, ThreeMusicFilesAreThreeArgumentsAndThePlayerPathPersists) {
    TF_Gree picker;
    TF_Grpexe music(&picker);
    // The music window's MusicTree is handed to the picker as its third target.
    picker.setTargets(&path1, &path2, music.MusicTree);
    // Written before show() so that showing the music window loads the player path from
    // CapForm.ini.
    core::IniFile(appDir.file(QStringLiteral("CapForm.ini")))
        .WriteString(QStringLiteral("Config"), QStringLiteral("MusicTree"), ArgumentRecorder::program());
    music.show();
    EXPECT_EQ(music.MusicTree->text(), ArgumentRecorder::program());

    const QStringList files{appDir.file(QStringLiteral("첫 곡.mp3")),
                            appDir.file(QStringLiteral("두번째 \"곡\".mid")),
                            appDir.file(QStringLiteral("셋.rm"))};
    // The scripted multi-select dialog returns all three names, including one with spaces and one
    // with quotes.
    dialogs.answerMany(files);
    music.Button1Click();
    // Each file arrives as exactly one argument, quotes and spaces intact.
    EXPECT_EQ(recorder.arguments(), files);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("음악파일 선택"));
    EXPECT_TRUE(dialogs.asked[0].multiple);
    EXPECT_EQ(dialogs.asked[0].directory, appDir.path());
    EXPECT_TRUE(music.isVisible()); // the window stays open

    music.MusicTree->setText(QStringLiteral("/opt/플레이어/play"));
    // Button3 stores the typed player path under Config/MusicTree.
    music.Button3Click();
    EXPECT_EQ(core::IniFile(appDir.file(QStringLiteral("CapForm.ini")))
                  .ReadString(QStringLiteral("Config"), QStringLiteral("MusicTree"), {}),
              QStringLiteral("/opt/플레이어/play"));
}

TEST_F(LaunchersTest, PickerShowsProgramsOfTheTargetsFolderAndFillsOnlyTheTarget) {
    QDir(appDir.path()).mkdir(QStringLiteral("bin"));
    const QString bin = appDir.file(QStringLiteral("bin"));
    for (const char* name : {"paint", "tool.exe", "readme.txt"}) {
        QFile f(bin + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(bin + QStringLiteral("/paint"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    TF_Gree picker;
    QLineEdit music;
    picker.setTargets(&path1, &path2, &music);
    path2.setText(bin + QStringLiteral("/old-program"));
    // PickerTarget is a global, not a member, so it must be set before show(). A value of 2 makes
    // path2 the field that is read and filled.
    PickerTarget = 2;
    picker.show();
    // The start folder comes from path2's text even though old-program does not exist.
    EXPECT_EQ(picker.currentFolder(), bin);
    // Waits because the folder listing may fill after show() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.selectFile(QStringLiteral("paint")); }, 5000));
    EXPECT_TRUE(picker.selectFile(QStringLiteral("tool.exe")));
    EXPECT_FALSE(picker.selectFile(QStringLiteral("readme.txt")));
    EXPECT_TRUE(picker.selectFile(QStringLiteral("paint")));
    picker.Button1Click();
    EXPECT_EQ(path2.text(), bin + QStringLiteral("/paint"));
    EXPECT_EQ(path1.text(), QString());
    EXPECT_EQ(music.text(), QString());

    // "파일선택" with nothing selected empties the target; PickerTarget 0 writes nothing.
    picker.show();
    picker.Button1Click();
    EXPECT_EQ(path2.text(), QString());
    // Zero selects no target, so Button1 leaves path1 untouched.
    PickerTarget = 0;
    path1.setText(QStringLiteral("keep"));
    picker.show();
    picker.Button1Click();
    EXPECT_EQ(path1.text(), QStringLiteral("keep"));
}

// Without a usable path in the target the picker starts at home, later where the user last was.
TEST_F(LaunchersTest, PickerWithoutAPathStartsAtHomeThenWhereTheUserLastWas) {
    TF_Gree picker;
    QLineEdit music;
    picker.setTargets(&path1, &path2, &music);
    PickerTarget = 1;
    picker.show();
    // path1 is empty here, so the picker starts at the home folder.
    EXPECT_EQ(picker.currentFolder(), QDir::homePath());
    picker.setFolder(appDir.path());
    picker.Button2Click();
    path1.setText(QStringLiteral("/no/such/folder/program"));
    picker.show();
    EXPECT_EQ(picker.currentFolder(), appDir.path());
    picker.Button2Click();
}

// The picker, music and address windows carry the captions they paint as window titles.
TEST(LauncherWindows, WindowTitlesAreThePaintedCaptions) {
    TF_Gree picker;
    TF_Grpexe music(&picker);
    TF_WebSite site;
    EXPECT_EQ(picker.windowTitle(), "그래픽 프로그램 선택");
    EXPECT_EQ(music.windowTitle(), "음악파일 선택과 연주");
    EXPECT_EQ(site.windowTitle(), "웹 사이트 접속하기");
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesAreOpened) {
    const QList<std::pair<QString, QString>> cases{
        {"http://example.test", "http://example.test"},
        {"https://example.test/a?b=1", "https://example.test/a?b=1"},
        {"example.test", "http://example.test"},
        {"  www.example.test/path ", "http://www.example.test/path"},
        {"localhost:8080", "http://localhost:8080"},
        {"HTTP://Example.Test", "http://example.test"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"~/bin/tool", ""},
        {"./tool", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.test", ""},
        {"mailto:a@example.test", ""},
        {"http://user:pw@example.test", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const auto& [typed, expected] : cases) {
        const QUrl url = output::webAddressFor(typed);
        // An invalid URL is compared as an empty string, and the typed text is printed on failure
        // to identify the case.
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), expected) << typed.toStdString();
    }
}

TEST(AddressWindow, EnterOpensOutsideOrInTheGuideAndRefusesOtherTargets) {
    ScriptedMessages messages;
    UrlRecorder desktop;
    TF_WebSite site;
    bool outside = true;
    QList<QUrl> guided;
    site.openOutside = [&] { return outside; };
    site.navigateGuide = [&](const QUrl& url) { guided.append(url); };
    site.show();
    // The window must be exposed for the key click to reach the line edit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&site));

    site.WebSite->setText(QStringLiteral("http://example.test"));
    // Return in the address field opens the address the same way Button1 does.
    QTest::keyClick(site.WebSite, Qt::Key_Return);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.test"))});
    EXPECT_TRUE(site.isVisible());

    // Each refused address shows one message and opens nothing, so the desktop count stays at one.
    for (const char* refused : {"file:///etc/passwd", "/bin/sh"}) {
        site.WebSite->setText(QString::fromLatin1(refused));
        messages.answer(core::Answer::Ok);
        site.Button1Click();
    }
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(desktop.opened.size(), 1);

    outside = false;
    site.WebSite->setText(QStringLiteral("example.test/guide"));
    site.Button1Click();
    // With `outside` false the normalized address goes to navigateGuide and never to the desktop.
    EXPECT_EQ(guided, QList<QUrl>{QUrl(QStringLiteral("http://example.test/guide"))});
    EXPECT_EQ(desktop.opened.size(), 1);
}

#include "launchers_test.moc"
