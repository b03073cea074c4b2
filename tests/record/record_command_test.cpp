// `pixora --record` as users start it, recording a window of another program that shows its frame
// number, on the test display.
#include "ClipReader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int kFps = 30;

class FrameNumberWindow {
public:
    void close() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    FrameNumberWindow() {
        process_.start(QStringLiteral(FRAME_NUMBER_WINDOW),
                       {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("480"),
                        QStringLiteral("96"), QString::number(kFps)});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && process_.state() != QProcess::NotRunning)
            if (process_.waitForReadyRead(50) && process_.readAllStandardOutput().contains("ready")) {
                ready_ = true;
                break;
            }
    }
    ~FrameNumberWindow() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

class RecordCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.ready()); }

    // Starts `pixora --record window` with `more` options into `name` in the temporary folder.
    void start(const QString& name, const QStringList& more, const QStringList& prefix = {}) {
        path = dir.filePath(name);
        QStringList args = prefix;
        args << QStringLiteral(PIXORA_COMMAND) << QStringLiteral("--record") << QStringLiteral("window")
             << more << QStringLiteral("--output") << path;
        const QString program = args.takeFirst();
        pixora.start(program, args);
        ASSERT_TRUE(pixora.waitForStarted());
    }
    int finish(int ms = 60000) {
        EXPECT_TRUE(pixora.waitForFinished(ms));
        errors = QString::fromLocal8Bit(pixora.readAllStandardError());
        return pixora.exitStatus() == QProcess::NormalExit ? pixora.exitCode() : -1;
    }

    FrameNumberWindow window;
    QTemporaryDir dir;
    QProcess pixora;
    QString path;
    QString errors;
};

// Consecutive frames show the next number of the window (equal or two apart where the window's own
// repaint ran late), never a gap of a lost frame.
void expectNoGaps(const DecodedClip& clip) {
    for (size_t k = 1; k < clip.frames.size(); ++k) {
        const int step = clip.frames[k].number - clip.frames[k - 1].number;
        EXPECT_GE(step, 0) << "frame " << k;
        EXPECT_LE(step, 2) << "frame " << k;
    }
}

// Where only the cut matters: the frames that play are in order.
void expectRising(const DecodedClip& clip) {
    for (size_t k = 1; k < clip.frames.size(); ++k)
        ASSERT_GE(clip.frames[k].number, clip.frames[k - 1].number) << "frame " << k;
}

TEST_F(RecordCommandTest, FiveSecondsAtThirtyFramesMakeOneHundredFiftyFrames) {
    start(QStringLiteral("five.mp4"), {QStringLiteral("--duration"), QStringLiteral("5")});
    ASSERT_EQ(finish(), 0) << errors.toStdString();
    const DecodedClip clip = decodeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.codec, QStringLiteral("h264"));
    EXPECT_EQ(clip.size, QSize(480, 96));
    EXPECT_NEAR(double(clip.frames.size()), 150.0, 2.0) << errors.toStdString();
    expectNoGaps(clip);
    const int shown = clip.frames.back().number - clip.frames.front().number;
    EXPECT_NEAR(shown, 149, 3);
}

TEST_F(RecordCommandTest, WebmAndGifHaveTheirSizeAndTiming) {
    for (const char* name : {"two.webm", "two.gif"}) {
        SCOPED_TRACE(name);
        start(QString::fromLatin1(name), {QStringLiteral("--duration"), QStringLiteral("2"),
                                          QStringLiteral("--fps"), QStringLiteral("15")});
        ASSERT_EQ(finish(), 0) << errors.toStdString();
        const DecodedClip clip = decodeClip(path);
        ASSERT_TRUE(clip.opened);
        EXPECT_EQ(clip.codec, QString::fromLatin1(QByteArray(name).endsWith("gif") ? "gif" : "vp9"));
        EXPECT_EQ(clip.size, QSize(480, 96));
        EXPECT_NEAR(double(clip.frames.size()), 30.0, 2.0);
        ASSERT_FALSE(clip.frames.empty());
        EXPECT_NEAR(clip.frames.back().seconds - clip.frames.front().seconds, 29 / 15.0, 0.07);
        // The window counts at 30 per second: every recorded frame is two numbers on.
        for (size_t k = 1; k < clip.frames.size(); ++k)
            EXPECT_NEAR(clip.frames[k].number - clip.frames[k - 1].number, 2, 1) << "frame " << k;
    }
}

// SIGTERM ends the recording with a complete file and status 0; SIGKILL leaves a file that plays up
// to its last whole second.
TEST_F(RecordCommandTest, SignalsInTheMiddle) {
    start(QStringLiteral("term.mp4"), {});
    QThread::msleep(2500);
    ::kill(pid_t(pixora.processId()), SIGTERM);
    ASSERT_EQ(finish(), 0) << errors.toStdString();
    DecodedClip clip = decodeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_NEAR(double(clip.frames.size()), 75.0, 25.0);
    expectNoGaps(clip);

    start(QStringLiteral("kill.mp4"), {});
    QThread::msleep(3500);
    ::kill(pid_t(pixora.processId()), SIGKILL);
    EXPECT_EQ(finish(), -1);
    clip = decodeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_GE(clip.frames.size(), 30u);
    EXPECT_LE(clip.frames.size(), 110u);
    expectRising(clip);
}

// The recorded window moves: the recording follows it; it closes: the recording ends with a message
// and a complete file.
TEST_F(RecordCommandTest, FollowsAMovingWindowAndEndsWhenItCloses) {
    start(QStringLiteral("follow.mp4"), {});
    QThread::msleep(1500);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^frame numbers$"),
                       QStringLiteral("windowmove"), QStringLiteral("700"), QStringLiteral("600")});
    QThread::msleep(1500);
    window.close();
    ASSERT_EQ(finish(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("녹화하던 창이 닫혀서 녹화를 마쳤습니다")))
        << errors.toStdString();
    const DecodedClip clip = decodeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_GE(clip.frames.size(), 60u);
    // Frames after the move still show the window's numbers, not what was left behind; a frame or two
    // taken while the window was on its way may show the desktop.
    int strays = 0;
    for (size_t k = 1; k < clip.frames.size(); ++k) {
        const int step = clip.frames[k].number - clip.frames[k - 1].number;
        if (step < 0 || step > 2) ++strays;
    }
    EXPECT_LE(strays, 4);
    EXPECT_GT(clip.frames.back().number, 60);
}

// A file-size limit stands for a full disk: a message, status 1, and the file plays up to the cut.
TEST_F(RecordCommandTest, FullDiskGivesAMessageAndAPlayableFile) {
    start(QStringLiteral("full.mp4"), {QStringLiteral("--duration"), QStringLiteral("20")},
          {QStringLiteral("prlimit"), QStringLiteral("--fsize=12000"), QStringLiteral("--")});
    EXPECT_EQ(finish(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("디스크 공간이 부족합니다"))) << errors.toStdString();
    const DecodedClip clip = decodeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_GE(clip.frames.size(), 30u);
    expectRising(clip);
}

} // namespace

namespace {

TEST(RecordUsageTest, WrongRequestsAreUsageErrors) {
    const QStringList cases[] = {
        {"--record", "desk"},
        {"--record", "screen", "--output", "clip.avi"},
        {"--record", "screen", "--fps", "5"},
        {"--record", "screen", "--fps", "61"},
        {"--record", "screen", "--duration", "0"},
        {"--record", "screen", "--output", "clip.gif", "--fps", "60"},
        {"--record", "screen", "--capture", "screen"},
        {"--record", "screen", "--output", "-"},
    };
    for (const QStringList& args : cases) {
        QProcess pixora;
        pixora.start(QStringLiteral(PIXORA_COMMAND), args);
        ASSERT_TRUE(pixora.waitForFinished(20000));
        EXPECT_EQ(pixora.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(pixora.readAllStandardError().startsWith("pixora: ")) << args.join(' ').toStdString();
    }
}

} // namespace
