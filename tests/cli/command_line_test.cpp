// The `pixora` command as a user runs it: a separate process, its exit status, its files and its
// messages, checked against what the screen shows.
#include "PatternImage.h"
#include "PatternProcess.h"
#include "SmallDisk.h"
#include "output/JpegEncoder.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of the command left: its exit status, or -1 when it did not exit normally, and
// everything it wrote to standard output and error.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the command with `args` and `environment`, waiting up to 30 s; `inChild` runs in the child
// between fork and exec, where tests lower limits, reset signals or close descriptors before the
// program starts.
Outcome runPixora(const QStringList& args, std::function<void()> inChild = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    if (inChild) p.setChildProcessModifier(inChild);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(PIXORA_COMMAND), args);
    EXPECT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Decodes any format Qt recognises from the bytes and converts to RGB32 so that comparisons depend
// on pixels only; bytes that are no picture give a null image.
QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

QImage decodedFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? decoded(f.readAll()) : QImage();
}

// First `n` bytes of a file, empty if it cannot be opened; used to check format signatures.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// A clipboard keeper of this display (other displays may run tests of their own at the same time).
bool keeperRunningOnThisDisplay() {
    // Walks /proc for a process whose NUL-separated argument list contains --keep-clipboard and
    // whose environment holds exactly this DISPLAY entry; processes whose files cannot be read are
    // skipped.
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().split('\0').contains("--keep-clipboard"))
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(display)) return true;
    }
    return false;
}

// Each test gets a fresh temporary folder, removed afterwards; filesInDir includes hidden files so
// a leftover dot-named temporary file is noticed too.
class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(CommandLine, HelpListsEveryOptionAndVersionAnswers) {
    const Outcome help = runPixora({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    // Every option and capture kind must appear in the help text, and the version line must match
    // exactly.
    for (const char* word : {"--capture", "screen", "window", "area", "pick", "--delay", "--pointer",
                             "--output", "--clipboard", "--quality", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(word)) << word;
    const Outcome version = runPixora({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("pixora (Pixora) 6.07\n")) << version.out.toStdString();
}

TEST_F(CommandLine, WrongUsageExitsTwoWithAMessageAndWritesNothing) {
    const QString out = file(QStringLiteral("x.png"));
    // Each case is an unknown value or option, an out-of-range or non-numeric number, an
    // unsupported or missing extension, a missing argument, a stray word or an option without
    // --capture; each must exit 2 with a pixora-prefixed message, print nothing on standard output
    // and write no file.
    const QList<QStringList> cases = {
        {"--capture", "desk", "--output", out},
        {"--capture", "screen", "--quality", "0", "--output", out},
        {"--capture", "screen", "--quality", "101", "--output", out},
        {"--capture", "screen", "--delay", "-1", "--output", out},
        {"--capture", "screen", "--delay", "abc", "--output", out},
        {"--capture", "screen", "--bogus", "--output", out},
        {"--capture", "screen", "--output", file("x.gif")},
        {"--capture", "screen", "--output", file("noextension")},
        {"--capture", "screen", "--output"},
        {"--output", out, "--pointer"},
        // Not the window's options either: the window must not open for them.
        {"--bogus"},
        {"-x"},
        {"--app-dir", dir.path(), "--bogus"},
        {"picture.png"},
        {"--app-dir"},
    };
    for (const QStringList& args : cases) {
        const Outcome r = runPixora(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("pixora: ")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
}

TEST_F(CommandLine, WithoutADisplayEveryPathSaysSoAndExitsOne) {
    // Every variable that could point Qt at a display is removed; the second environment then
    // names display :64999, which the test expects nobody to serve.
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        base.remove(QString::fromLatin1(name));
    QProcessEnvironment unreachable = base;
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":64999"));
    const QString out = file(QStringLiteral("x.png"));
    const QList<QStringList> commands = {
        {},
        {"--app-dir", dir.path()},
        {"--capture", "area", "--output", out},
        {"--capture", "pick", "--output", out},
        {"--capture", "screen", "--output", out},
        {"--capture", "window", "--output", out},
    };
    // With no display and with an unreachable one, every path, the window included, must exit 1
    // with the display message, and no output file may appear.
    for (const QProcessEnvironment& environment : {base, unreachable}) {
        for (const QStringList& args : commands) {
            const QString what = environment.value(QStringLiteral("DISPLAY"), QStringLiteral("(none)")) +
                                 QLatin1Char(' ') + args.join(' ');
            const Outcome r = runPixora(args, {}, environment);
            EXPECT_EQ(r.status, 1) << what.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith("pixora: ")) << what.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("디스플레이")) << what.toStdString() << ": " << r.err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

class ScreenCapture : public CommandLine {
protected:
    // A pattern window of known pixels is put on screen and the whole screen grabbed in this
    // process; the commands' pictures are compared with that grab, and the pattern check makes
    // sure the grab itself is real.
    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs an X11 display";
        pattern = std::make_unique<PatternProcess>(QRect(100, 120, 300, 200));
        ASSERT_TRUE(pattern->ready());
        screen = platform::screenGrabber().grabScreen().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(screen.isNull());
        // The pattern really is on the screen, so a black or stale picture cannot pass.
        ASSERT_EQ(screen.copy(pattern->place()), patternImage(pattern->place().size()));
    }
    std::unique_ptr<PatternProcess> pattern;
    QImage screen;
};

TEST_F(ScreenCapture, EachFormatFollowsTheNameAndHoldsTheScreen) {
    struct Case {
        const char* name;
        QByteArray signature;
        bool lossless;
    };
    // Lower- and uppercase extensions both pick the format; the signatures are the standard
    // leading bytes of PNG, BMP and JPEG files.
    const Case cases[] = {{"a.png", "\x89PNG\r\n\x1a\n", true},
                          {"b.PNG", "\x89PNG\r\n\x1a\n", true},
                          {"c.bmp", "BM", true},
                          {"d.jpg", "\xff\xd8\xff", false},
                          {"e.JPEG", "\xff\xd8\xff", false}};
    // What the plain one-thread encoder makes of the screen; the command's file must decode the same.
    const QImage jpegOfScreen = decoded(output::encodeJpeg(screen));
    // Lossless files must equal the screen exactly; JPEG files must decode to the same pixels as
    // the in-process encoder at its default quality.
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name));
        const Outcome r = runPixora({"--capture", "screen", "--output", path});
        ASSERT_EQ(r.status, 0) << c.name << r.err.toStdString();
        EXPECT_EQ(head(path, int(c.signature.size())), c.signature) << c.name;
        const QImage picture = decodedFile(path);
        if (c.lossless)
            EXPECT_EQ(picture, screen) << c.name;
        else
            EXPECT_EQ(picture, jpegOfScreen) << c.name;
    }
    // Exactly the five named files may remain in the folder.
    EXPECT_EQ(filesInDir().size(), 5) << "no temporary file is left behind";
}

TEST_F(ScreenCapture, DashWritesAPngToAPipe) {
    // An output of - sends the PNG to standard output.
    const Outcome r = runPixora({"--capture", "screen", "--output", "-"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(decoded(r.out), screen);
}

TEST_F(ScreenCapture, NoOutputSavesADateStampedPngInThePictureFolder) {
    // Without --output the file goes into the capture subfolder of the app folder, named from the
    // local date and 12-hour time; a second run in the same second must get the ' (2)' suffix
    // instead of overwriting.
    const Outcome first = runPixora({"--capture", "screen", "--app-dir", dir.path()});
    const Outcome second = runPixora({"--capture", "screen", "--app-dir", dir.path()});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    const QDir folder(file(QStringLiteral("개별저장/캡쳐이미지")));
    const QStringList names = folder.entryList(QDir::Files);
    ASSERT_EQ(names.size(), 2) << "a second capture in the same second keeps the first";
    for (const QString& name : names) {
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d (AM|PM) \d\d-\d\d-\d\d( \(2\))?\.png$)"))
                .match(name)
                .hasMatch())
            << name.toStdString();
        EXPECT_EQ(decodedFile(folder.filePath(name)), screen);
    }
}

TEST_F(ScreenCapture, QualityChangesTheJpegAndDelayWaits) {
    const Outcome low = runPixora({"--capture", "screen", "--quality", "20", "--output", file("low.jpg")});
    // Both --quality 20 and --quality=95 are accepted; the lower quality must give the smaller
    // file and decode like the in-process encoder at 20.
    const Outcome high = runPixora({"--capture", "screen", "--quality=95", "--output", file("high.jpg")});
    ASSERT_EQ(low.status, 0);
    ASSERT_EQ(high.status, 0);
    EXPECT_LT(QFileInfo(file("low.jpg")).size(), QFileInfo(file("high.jpg")).size());
    EXPECT_EQ(decodedFile(file("low.jpg")), decoded(output::encodeJpeg(screen, 20)));

    QElapsedTimer clock;
    clock.start();
    // With --delay 700 the run must take at least 700 ms.
    ASSERT_EQ(runPixora({"--capture", "screen", "--delay", "700", "--output", file("late.png")}).status, 0);
    EXPECT_GE(clock.elapsed(), 700);
}

TEST_F(ScreenCapture, AFailedWriteExitsOneNamesTheFileAndKeepsTheOldOne) {
    // No such folder.
    const QString missing = file(QStringLiteral("nofolder/x.png"));
    // A path in a missing folder: exit 1 with a single stderr line that names the path, and no
    // file created.
    Outcome r = runPixora({"--capture", "screen", "--output", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("pixora: ") && r.err.contains(missing.toUtf8())) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A full disk, simulated with a file size limit (works as root too): the old file stays whole.
    const QString old = file(QStringLiteral("old.png"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old picture");
    }
    // The limit is all the test sets: SIGXFSZ keeps its default action (ending the process), which
    // the program itself must turn off. Both the quick path and the full command line (--pointer).
    for (const QStringList& extra : {QStringList(), QStringList{"--pointer"}}) {
        // In the child only: default SIGXFSZ and a 2048-byte file size limit, so any write past 2
        // KiB fails; the old 15-byte file must stay unchanged and remain the folder's only entry,
        // so no temporary file is left.
        r = runPixora(QStringList{"--capture", "screen", "--output", old} + extra, [] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{2048, 2048};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(r.status, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(old.toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("디스크 공간이 부족합니다")) << r.err.toStdString();
        EXPECT_EQ(head(old, 100), QByteArray("the old picture"));
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("old.png")});
    }

    // A real full disk (ENOSPC on a small tmpfs), old picture in place.
    SmallDisk disk(64 * 1024);
    // A 64 KiB tmpfs that fill() leaves with no free space; after the failed writes only the
    // filler and the untouched old file may be on it.
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString onDisk = disk.filePath("shot.png");
    {
        QFile f(onDisk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old picture");
    }
    disk.fill(); // the screen's PNG is small: leave it no room at all
    for (const QStringList& extra : {QStringList(), QStringList{"--pointer"}}) {
        r = runPixora(QStringList{"--capture", "screen", "--output", onDisk} + extra);
        EXPECT_EQ(r.status, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("디스크 공간이 부족합니다")) << r.err.toStdString();
        EXPECT_EQ(head(onDisk, 100), QByteArray("the old picture"));
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"filler", "shot.png"}));
    }
}

// Outputs that are no file: said for what they are, without blocking on a FIFO nobody reads.
TEST_F(ScreenCapture, SpecialFilesAsOutputAreNamedForWhatTheyAre) {
    // A FIFO with no reader and a link to /dev/full, which fails every write for lack of space;
    // each must be named by the word in `says`, and the message must not use the folder wording.
    const QString fifo = file(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString full = file(QStringLiteral("full.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    struct Case {
        QString output;
        QStringList extra;
        const char* says;
    } cases[] = {
        {fifo, {}, "FIFO"}, {fifo, {"--pointer"}, "FIFO"}, {full, {}, "장치"}, {full, {"--pointer"}, "장치"}};
    for (const Case& c : cases) {
        const Outcome r = runPixora(QStringList{"--capture", "screen", "--output", c.output} + c.extra);
        EXPECT_EQ(r.status, 1) << c.output.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("폴더")) << r.err.toStdString();
    }
}

// A closed standard output is no place for the picture: the program must not write it into
// whatever it opens next (its X connection would take descriptor 1).
TEST_F(ScreenCapture, AClosedStandardOutputIsAnError) {
    for (const QStringList& extra : {QStringList(), QStringList{"--pointer"}}) {
        // Standard output is closed in the child before exec, so - has nowhere to go and must give
        // exit 1 with the closed-output message.
        const Outcome r = runPixora(QStringList{"--capture", "screen", "--output", "-"} + extra,
                                    [] { ::close(STDOUT_FILENO); });
        EXPECT_EQ(r.status, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("표준 출력이 닫혀")) << r.err.toStdString();
    }
    // Closed standard input and error do not matter to a capture into a file.
    const Outcome r = runPixora({"--capture", "screen", "--output", file("ok.png")}, [] {
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
    });
    // Standard error is closed too, so only the exit status and the file can show the outcome.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(decodedFile(file("ok.png")), screen);
}

// An X server that stopped answering (SIGSTOP) makes the capture give up after the stated time.
TEST_F(CommandLine, AStoppedXServerEndsTheCaptureWithAMessage) {
    // Looks for a free display number from 150 up, taking it as free when neither its lock file
    // nor its socket exists.
    int n = 150;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    const QString display = QStringLiteral(":%1").arg(n);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {display, "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Waits up to 10 s for the new server's socket to appear.
    while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && clock.elapsed() < 10000)
        QThread::msleep(20);
    // After a short settle the server is stopped with SIGSTOP, so clients connecting to it get no
    // answers.
    QThread::msleep(200);
    ::kill(pid_t(xvfb.processId()), SIGSTOP);
    for (const QStringList& extra : {QStringList(), QStringList{"--pointer"}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        // A PIXORA_TIMEOUT of 2 must make the program give up after 2 seconds; each run must end
        // within 8 s, exit 1, say so and leave no file.
        env.insert("PIXORA_TIMEOUT", "2");
        p.setProcessEnvironment(env);
        clock.restart();
        p.start(QStringLiteral(PIXORA_COMMAND),
                QStringList{"--capture", "screen", "--output", file("x.png")} + extra);
        const bool ended = p.waitForFinished(15000);
        if (!ended) p.kill();
        EXPECT_TRUE(ended) << extra.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_TRUE(p.readAllStandardError().contains("X 서버가 2초 동안 답하지 않아"))
            << extra.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(file("x.png")));
    }
    ::kill(pid_t(xvfb.processId()), SIGCONT);
    // A stopped process acts on SIGTERM only after SIGCONT, so the server is continued before it
    // is terminated.
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}

TEST_F(ScreenCapture, PointerIsDrawnOnlyWhenAsked) {
    // The pointer is put over the pattern so a drawn cursor changes known pixels.
    QCursor::setPos(200, 200); // over the pattern
    QThread::msleep(100);
    ASSERT_EQ(runPixora({"--capture", "screen", "--output", file("plain.png")}).status, 0);
    ASSERT_EQ(runPixora({"--capture", "screen", "--pointer", "--output", file("pointer.png")}).status, 0);
    const QImage plain = decodedFile(file("plain.png"));
    const QImage withPointer = decodedFile(file("pointer.png"));
    EXPECT_EQ(plain, screen);
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    ASSERT_TRUE(cursor.has_value());
    // The cursor image is drawn with its hotspot at the pointer position; every pixel differing
    // from the plain capture must lie inside that rectangle, and at least one must differ.
    const QRect drawn = QRect(cursor->position - cursor->hotspot, cursor->image.size());
    int changed = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (withPointer.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(drawn.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

TEST_F(ScreenCapture, ClipboardGetsThePictureAndOutlivesTheCommand) {
    const Outcome r = runPixora({"--capture", "screen", "--clipboard", "--output", file("clip.png")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(decodedFile(file("clip.png")), screen);
    // Read from another process after the command has exited, so a separate keeper process must be
    // serving the picture.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(xclip.waitForFinished(10000));
    EXPECT_EQ(decoded(xclip.readAllStandardOutput()), screen);
    EXPECT_TRUE(keeperRunningOnThisDisplay());
    // Another program taking the clipboard ends the keeper.
    QProcess taker;
    // xclip -i takes over the clipboard; the keeper must then exit within 5 s, checked about every
    // 50 ms.
    taker.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i", "-quiet"});
    taker.write("next");
    taker.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    bool gone = false;
    while (!gone && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        gone = !keeperRunningOnThisDisplay();
        if (!gone) QThread::msleep(50);
    }
    EXPECT_TRUE(gone);
    taker.kill();
    taker.waitForFinished();
}

// A second monitor on the test display, marked primary and away from the root's corner: the file
// holds exactly that monitor's pixels, with a window inside it so a stale or black picture fails.
TEST_F(CommandLine, ScreenCaptureReadsTheShiftedPrimaryMonitor) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display";
    const auto xrandr = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xrandr"), args);
    };
    // xrandr's --setmonitor geometry is width/mm x height/mm + x + y, and the leading * makes the
    // monitor primary; a server that refuses it skips the test.
    if (xrandr({"--setmonitor", "*pixora-cli", "800/200x600/150+1000+300", "none"}) != 0)
        GTEST_SKIP() << "the server takes no extra monitors";
    // Its destructor deletes the monitor however the test ends, after a failed ASSERT too.
    struct Remove {
        std::function<int(const QStringList&)> run;
        ~Remove() { run({"--delmonitor", "pixora-cli"}); }
    } remove{xrandr};
    const QRect monitor(1000, 300, 800, 600);
    PatternProcess inside(QRect(1100, 350, 300, 200));
    ASSERT_TRUE(inside.ready());
    QImage expected;
    QElapsedTimer clock;
    clock.start();
    // The pattern at 1100,350 sits at 100,50 inside the monitor; the grab is repeated for up to 5
    // s until the pattern window shows there.
    do {
        expected = platform::screenGrabber().grab(monitor).convertToFormat(QImage::Format_RGB32);
    } while (expected.copy(100, 50, 300, 200) != patternImage(QSize(300, 200)) && clock.elapsed() < 5000);
    ASSERT_EQ(expected.copy(100, 50, 300, 200), patternImage(QSize(300, 200)));

    for (const char* name : {"m.png", "m.jpg"}) {
        const QString path = file(QString::fromLatin1(name));
        const Outcome r = runPixora({"--capture", "screen", "--output", path});
        ASSERT_EQ(r.status, 0) << name << r.err.toStdString();
        const QImage picture = decodedFile(path);
        EXPECT_EQ(picture.size(), monitor.size()) << name;
        if (QByteArray(name).endsWith(".png"))
            EXPECT_EQ(picture, expected);
        else
            EXPECT_EQ(picture, decoded(output::encodeJpeg(expected)));
    }
}

TEST_F(CommandLine, WindowCaptureHoldsTheActiveWindowWithItsFrame) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display";
    QWidget window;
    window.setWindowTitle(QStringLiteral("창 캡쳐"));
    window.setStyleSheet(QStringLiteral("background: rgb(10, 200, 90)"));
    window.setGeometry(300, 250, 400, 260);
    window.show();
    window.activateWindow();
    std::optional<QRect> frame;
    QElapsedTimer clock;
    clock.start();
    // Polls up to 5 s until the window manager reports an active frame around the client area and
    // Qt agrees the window is active.
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        frame = platform::windowSystem().activeWindowFrame();
        if (frame && frame->contains(window.geometry()) && window.isActiveWindow()) break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(frame && frame->contains(window.geometry()));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    // The expected picture is this process's grab of the frame, taken after a further 200 ms for
    // the window to paint.
    const QImage expected = platform::screenGrabber().grab(*frame).convertToFormat(QImage::Format_RGB32);

    const Outcome r = runPixora({"--capture", "window", "--output", file("w.png")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage picture = decodedFile(file("w.png"));
    EXPECT_EQ(picture.size(), frame->size());
    EXPECT_EQ(picture, expected);
    // The client area is inside, at its place within the frame.
    const QPoint inside = window.geometry().center() - frame->topLeft();
    EXPECT_EQ(QColor(picture.pixel(inside)), QColor(10, 200, 90));
}

} // namespace

namespace {

TEST_F(ScreenCapture, PickTakesTheClickedWindowThroughTheWindowProgram) {
    QProcess pick;
    pick.start(QStringLiteral(PIXORA_COMMAND), {"--capture", "pick", "--output", file("picked.png")});
    ASSERT_TRUE(pick.waitForStarted());
    const QPoint over = pattern->place().center();
    // Until the picker holds the pointer a click lands on the pattern window, which ignores it.
    QElapsedTimer clock;
    clock.start();
    // Clicks the pattern's centre about every 300 ms until the picker exits or 20 s pass; clicks
    // before it holds the pointer do no harm.
    while (pick.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        QProcess::execute(QStringLiteral("xdotool"),
                          {"mousemove", QString::number(over.x()), QString::number(over.y()), "click", "1"});
        pick.waitForFinished(300);
    }
    ASSERT_EQ(pick.state(), QProcess::NotRunning);
    EXPECT_EQ(pick.exitCode(), 0) << pick.readAllStandardError().toStdString();
    // The saved file must hold exactly the pattern window's pixels, at the size of its place.
    EXPECT_EQ(decodedFile(file("picked.png")), patternImage(pattern->place().size()));
}

} // namespace
