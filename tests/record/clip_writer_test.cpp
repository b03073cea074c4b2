// The clip writers and the recorder, in this process: frames with known numbers in, libav out.
#include "ClipReader.h"
#include "FrameNumber.h"
#include "FullDisk.h"
#include "record/Recorder.h"
#include "record/plain/ClipWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace record;

namespace {

struct FormatCase {
    ClipFormat format;
    const char* name;
    QSize expectedSize; // of a 321 x 97 recording
};

class ClipWriterTest : public ::testing::TestWithParam<FormatCase> {
protected:
    QTemporaryDir dir;
};

std::string pathIn(const QTemporaryDir& dir, const char* name) {
    return QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
}

// Frames 0..29 at 20 fps with 10..12 missing (dropped): numbers, times and size come back as given.
TEST_P(ClipWriterTest, FramesKeepTheirNumbersAndTimes) {
    const FormatCase c = GetParam();
    ClipSettings settings;
    settings.format = c.format;
    settings.width = 321;
    settings.height = 97;
    settings.fps = 20;
    settings.path = pathIn(dir, c.name);
    std::unique_ptr<ClipWriter> writer = createClipWriter(c.format);
    ASSERT_TRUE(writer->open(settings)) << writer->error();
    std::vector<int> written;
    for (int i = 0; i < 30; ++i) {
        if (i >= 10 && i <= 12) continue;
        const QImage frame = frameNumberImage(QSize(321, 97), i);
        ASSERT_TRUE(writer->addFrame(frame.constBits(), int(frame.bytesPerLine()), i)) << writer->error();
        written.push_back(i);
    }
    ASSERT_TRUE(writer->finish()) << writer->error();
    EXPECT_EQ(writer->writtenPath(), settings.path);

    const DecodedClip clip = decodeClip(QString::fromStdString(settings.path));
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.size, c.expectedSize);
    EXPECT_EQ(clip.numbers(), written);
    ASSERT_EQ(clip.frames.size(), written.size());
    const double first = clip.frames.front().seconds;
    for (size_t k = 0; k < written.size(); ++k) {
        // GIF delays are hundredths of a second, rounded per frame so they never drift.
        const double tolerance = c.format == ClipFormat::Gif ? 0.0051 : 0.0011;
        EXPECT_NEAR(clip.frames[k].seconds - first, written[k] / 20.0, tolerance) << "frame " << k;
    }
    // The temporary frames of a GIF are gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipWriterTest,
                         ::testing::Values(FormatCase{ClipFormat::Mp4, "clip.mp4", QSize(320, 96)},
                                           FormatCase{ClipFormat::WebM, "clip.webm", QSize(320, 96)},
                                           FormatCase{ClipFormat::Gif, "clip.gif", QSize(321, 97)}),
                         [](const auto& info) { return std::string(info.param.name).substr(5); });

TEST(ClipFormatTest, NamesDecideTheFormat) {
    EXPECT_EQ(clipFormatForPath("/a/b.MP4"), ClipFormat::Mp4);
    EXPECT_EQ(clipFormatForPath("b.webm"), ClipFormat::WebM);
    EXPECT_EQ(clipFormatForPath("x.y/b.Gif"), ClipFormat::Gif);
    EXPECT_EQ(clipFormatForPath("x.mp4/b"), std::nullopt);
    EXPECT_EQ(clipFormatForPath("b.avi"), std::nullopt);
}

// A noisy picture so the file grows quickly.
QImage noisyFrame(QSize size, int number) {
    QImage image = frameNumberImage(size, number);
    QRandomGenerator random(quint32(number + 1));
    for (int y = size.height() / 2 + 8; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    return image;
}

// The disk fills up in the middle: the write fails with the reason, and what was written plays.
TEST(ClipWriterFullDiskTest, CutOffMp4PlaysUpToTheCut) {
    QTemporaryDir dir;
    ClipSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.fps = 30;
    settings.path = pathIn(dir, "full.mp4");
    std::unique_ptr<ClipWriter> writer = createClipWriter(ClipFormat::Mp4);
    int added = 0;
    {
        FullDisk disk(600 * 1024);
        ASSERT_TRUE(writer->open(settings)) << writer->error();
        for (; added < 3000; ++added) {
            const QImage frame = noisyFrame(QSize(320, 240), added);
            if (!writer->addFrame(frame.constBits(), int(frame.bytesPerLine()), added)) break;
        }
        ASSERT_LT(added, 3000) << "the limit was never reached";
        EXPECT_NE(writer->error().find("디스크 공간이 부족합니다"), std::string::npos) << writer->error();
        writer->abandon();
    }
    const DecodedClip clip = decodeClip(QString::fromStdString(settings.path));
    ASSERT_TRUE(clip.opened);
    // Whole fragments of a second each were written before the cut.
    ASSERT_GE(clip.frames.size(), 30u);
    EXPECT_LE(int(clip.frames.size()), added);
    for (size_t k = 0; k < clip.frames.size(); ++k)
        ASSERT_EQ(clip.frames[k].number, int(k));
}

// A source that shows the number of frame intervals passed in real time, paused or not.
class ClockSource : public FrameSource {
public:
    explicit ClockSource(int fps)
        : fps_(fps) {
        clock_.start();
    }
    QSize frameSize() const override { return {256, 64}; }
    QPoint origin() const override { return {}; }
    QImage grab() override {
        return frameNumberImage(frameSize(), int(clock_.nsecsElapsed() * fps_ / 1000000000LL));
    }

private:
    int fps_;
    QElapsedTimer clock_;
};

// One second, a pause of one second, one more second: no frame stands for the paused time, and the
// clip's own times run on without a gap.
TEST(RecorderTest, PauseLeavesNoFramesOfThePausedTime) {
    QTemporaryDir dir;
    ClipSettings settings;
    settings.fps = 30;
    settings.path = pathIn(dir, "paused.mp4");
    Recorder recorder(std::make_unique<ClockSource>(30), settings, {});
    ASSERT_TRUE(recorder.start()) << recorder.error().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    recorder.pause();
    const int64_t atPause = recorder.stats().elapsedMs;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LE(recorder.stats().elapsedMs - atPause, 40);
    recorder.resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(recorder.finish()) << recorder.error().toStdString();

    const DecodedClip clip = decodeClip(recorder.writtenPath());
    ASSERT_TRUE(clip.opened);
    const RecordStats stats = recorder.stats();
    EXPECT_EQ(int64_t(clip.frames.size()), stats.frames);
    EXPECT_NEAR(double(clip.frames.size() + stats.dropped), 60.0, 4.0);
    int jumps = 0;
    for (size_t k = 1; k < clip.frames.size(); ++k) {
        const double step = clip.frames[k].seconds - clip.frames[k - 1].seconds;
        const int shown = clip.frames[k].number - clip.frames[k - 1].number;
        // Frame times advance by one interval (more only where a frame was dropped).
        EXPECT_GE(step, 1 / 30.0 - 0.001);
        if (shown > 20) ++jumps;
    }
    // The picture jumps by the paused second exactly once.
    EXPECT_EQ(jumps, 1);
}

} // namespace
