// `pixora --capture scroll` as users start it, on another program's window.
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of one run: status stays -1 when the program did not end normally (crash, or still
// running after the wait), so it never matches an expected exit code.
struct PixoraRun {
    int status = -1;
    QString errors;
};

// Runs the command with the test's own environment and waits up to 120 s, keeping only standard
// error, where the tests look for messages.
PixoraRun runPixora(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(PIXORA_COMMAND), arguments);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(ScrollCommand, ScrollsTheGivenWindowIntoOneExactPicture) {
    QTemporaryDir dir;
    const QString reference = dir.filePath("reference.png");
    // The list window's reference mode saves the full 300-row list at 600x480 as the expected
    // picture, so the scroll capture must equal it pixel for pixel.
    ASSERT_EQ(QProcess::execute(QStringLiteral(PIXORA_SCROLL_LIST_WINDOW),
                                {"--reference", reference, "600", "480", "--rows", "300"}),
              0);
    QProcess list;
    list.start(QStringLiteral(PIXORA_SCROLL_LIST_WINDOW), {"200", "150", "600", "480", "--rows", "300"});
    QElapsedTimer t;
    t.start();
    // Waits up to 15 s for the list window to print "ready" before it is searched for by its
    // title.
    while (t.elapsed() < 15000 && !list.readAllStandardOutput().contains("ready"))
        list.waitForReadyRead(100);
    QProcess search;
    search.start("xdotool", {"search", "--name", "^scroll list$"});
    search.waitForFinished();
    // The first line of the xdotool output is the window id; it is empty when no window matched.
    const QString id = QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).trimmed();
    ASSERT_FALSE(id.isEmpty());

    const QString out = dir.filePath("long.png");
    const PixoraRun run = runPixora({"--capture", "scroll", "--window", id, "--output", out});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    // Both images are converted to RGB32 so that only pixels are compared, not how each file
    // stores them.
    EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32),
              QImage(reference).convertToFormat(QImage::Format_RGB32));
    list.kill();
    list.waitForFinished();

    // A window that is not there: a message and status 1, no file.
    const QString none = dir.filePath("none.png");
    const PixoraRun missing = runPixora({"--capture", "scroll", "--window", "0x7ffffff0", "--output", none});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.errors.contains("0x7ffffff0")) << missing.errors.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

// Status 2 marks wrong use: a non-numeric id, a zero id, and --window given with a screen capture.
TEST(ScrollCommand, WrongUseOfTheWindowOption) {
    for (const QStringList& args : {QStringList{"--capture", "scroll", "--window", "abc"},
                                    QStringList{"--capture", "scroll", "--window", "0"},
                                    QStringList{"--capture", "screen", "--window", "0x400001"}}) {
        const PixoraRun run = runPixora(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("--window")) << run.errors.toStdString();
    }
}
