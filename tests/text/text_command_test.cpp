// The text commands of `pixora` as a user runs them: `--text FILE`, `--capture screen --text` and
// `--capture area --text` with the area dragged on the real overlay.
#include "SpecialFiles.h"
#include "TextSamples.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace textsamples;

namespace {

struct Outcome {
    // -1 until a run finishes normally, so a crash is never taken for an exit code.
    int status = -1;
    QString out;
    QString err;
};

Outcome finish(QProcess& p) {
    // Waits up to 60 s. A program that did not exit normally gives status -1, and all its output
    // is read after it ends.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

Outcome runPixora(const QStringList& args) {
    QProcess p;
    // Starts the built program at the path given by the PIXORA_COMMAND macro.
    p.start(QStringLiteral(PIXORA_COMMAND), args);
    return finish(p);
}

// A borderless window showing a rendered sample at a fixed place on the screen.
class SampleWindow : public QWidget {
public:
    SampleWindow(const QImage& picture, QPoint at)
        : picture_(picture) {
        // Without a frame and outside the window manager, the window sits exactly at "at" and
        // stays above the others.
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        setGeometry(QRect(at, picture.size()));
        show();
        // Waits until the window is shown and gives it 200 ms to paint, so the capture sees the
        // picture.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        QTest::qWait(200);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

class TextCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Passes the temporary directory as the program's app directory, so nothing it writes lands
    // outside the test.
    QStringList appDir() const { return {QStringLiteral("--app-dir"), dir.path()}; }
};

} // namespace

TEST_F(TextCommand, FilePrintsItsTextInEachPictureFormat) {
    const Sample korean = render(Script::Korean, 12, Theme::Dark, Layout::Lines);
    for (const char* format : {"png", "jpg", "bmp"}) {
        const QString path = file(QStringLiteral("sample.") + QLatin1String(format));
        // Saved at quality 100, so the lossy JPEG stays readable.
        ASSERT_TRUE(korean.picture.save(path, nullptr, 100));
        const Outcome r = runPixora(QStringList{QStringLiteral("--text"), path} + appDir());
        ASSERT_EQ(r.status, 0) << format << r.err.toStdString();
        EXPECT_LE(characterErrorRate(korean.truth, r.out), 0.03) << format << "\n" << r.out.toStdString();
        // The true text has no trailing newline and each printed line ends with one, so three
        // lines give three newlines.
        EXPECT_EQ(r.out.count(QLatin1Char('\n')), korean.truth.count(QLatin1Char('\n')) + 1)
            << "one line per line";
    }
}

TEST_F(TextCommand, UnreadableFilesFailWithAMessage) {
    QFile notAPicture(file("notes.png"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("plain words, no picture");
    notAPicture.close();
    const QString fifo = file("pipe.png");
    ASSERT_TRUE(special::make(fifo, special::Kind::Fifo));
    // A missing file, text saved under a picture name, a FIFO and a directory: each must end with
    // exit code 1 and an error message that names the path.
    for (const QString& path : {file("missing.png"), file("notes.png"), fifo, dir.path()}) {
        QElapsedTimer clock;
        clock.start();
        const Outcome r = runPixora(QStringList{QStringLiteral("--text"), path} + appDir());
        EXPECT_EQ(r.status, 1) << path.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("pixora: ") + path)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // Opening a FIFO with no writer could block, so the run must not come near the 60 s wait.
        EXPECT_LT(clock.elapsed(), 20000) << "never waits for a writer";
    }
    // Giving both a file and a capture is refused with exit code 2.
    const Outcome both = runPixora({"--text", file("notes.png"), "--capture", "screen"});
    EXPECT_EQ(both.status, 2) << both.err.toStdString();
}

TEST_F(TextCommand, ScreenCapturePrintsTheTextOnTheScreenAndSavesOnlyWhenAsked) {
    const Sample english = render(Script::English, 14, Theme::Light, Layout::Lines);
    SampleWindow window(english.picture, QPoint(300, 200));
    const Outcome r = runPixora(QStringList{"--capture", "screen", "--text"} + appDir());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    for (const QString& line : english.truth.split(QLatin1Char('\n')))
        EXPECT_TRUE(r.out.contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
    // No picture is kept in the app directory's save folder: it is either missing or empty.
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/개별저장/캡쳐이미지")).exists() &&
                 !QDir(dir.path() + QStringLiteral("/개별저장/캡쳐이미지")).isEmpty())
        << "no picture without --output";

    const Outcome saved =
        runPixora(QStringList{"--capture", "screen", "--text", "--output", file("s.png")} + appDir());
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(QImage(file("s.png")).size().isValid());
    // With --output the picture is saved, and the text is still printed.
    EXPECT_TRUE(saved.out.contains(english.truth.section(QLatin1Char('\n'), 0, 0)));
}

TEST_F(TextCommand, AreaDraggedOnTheOverlayPrintsOnlyItsText) {
    const Sample korean = render(Script::Korean, 12, Theme::Light, Layout::Lines);
    const QPoint at(200, 150);
    SampleWindow window(korean.picture, at);
    // A second text beside it that lies outside the dragged area.
    const Sample other = render(Script::English, 14, Theme::Light, Layout::Lines);
    // Placed 40 px to the right of the first sample, outside the dragged area.
    SampleWindow beside(other.picture, at + QPoint(korean.picture.width() + 40, 0));

    QProcess area;
    area.start(QStringLiteral(PIXORA_COMMAND), QStringList{"--capture", "area", "--text"} + appDir());
    ASSERT_TRUE(area.waitForStarted());
    // The overlay (the window program's full-screen window) must be on the screen before the drag.
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    // Searches every 100 ms, for up to 30 s, for a visible window named CaptureRectForm, and stops
    // early if the program exits.
    while (!shown && clock.elapsed() < 30000 && area.state() == QProcess::Running) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^CaptureRectForm$"});
        search.waitForFinished();
        shown = !search.readAllStandardOutput().trimmed().isEmpty();
        if (!shown) QTest::qWait(100);
    }
    ASSERT_TRUE(shown) << area.readAllStandardError().toStdString();
    // A short pause before the drag begins.
    QTest::qWait(300);
    const QRect r(at, korean.picture.size());
    // Drags from just inside the sample's top-left corner, through its centre, to its bottom-right
    // pixel. QRect's right() and bottom() are the last pixels inside it, so the area covers the
    // sample exactly.
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", QString::number(r.left() + 1), QString::number(r.top() + 1), "mousedown",
                       "1", "mousemove", QString::number(r.center().x()), QString::number(r.center().y()),
                       "mousemove", QString::number(r.right()), QString::number(r.bottom()), "mouseup", "1"});
    const Outcome result = finish(area);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The text is checked against the Korean text alone, so English text from the other window
    // would raise the rate above 3 %.
    EXPECT_LE(characterErrorRate(korean.truth, result.out), 0.03) << result.out.toStdString();
}
