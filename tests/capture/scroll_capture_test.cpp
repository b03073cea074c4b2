// Scrolling capture of another program on the X server, with real wheel input: the picture must equal
// the program's own rendering of its whole content.
#include "capture/scroll/ScrollSession.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using capture::scroll::ScrollSession;

namespace {

// Screen rectangle where the list program puts its window and where the session captures; its
// width and height also size the reference.
const QRect kPlace(120, 90, 640, 520);
// Rectangle in picture coordinates skipped in the blink case, since the blinking square in the
// header may be caught in either state.
const QRect kBlinkRect(8, 14, 16, 16);

// Runs the list program for the life of the object: starts it at kPlace with the extra options and
// waits up to 15 s for it to print "ready" before the test goes on; the destructor kills it and
// waits up to 3 s.
class ListProgram {
public:
    explicit ListProgram(const QStringList& options) {
        process_.setProgram(QStringLiteral(PIXORA_SCROLL_LIST_WINDOW));
        process_.setArguments(QStringList{QString::number(kPlace.x()), QString::number(kPlace.y()),
                                          QString::number(kPlace.width()), QString::number(kPlace.height())} +
                              options);
        process_.start();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000 && !process_.readAllStandardOutput().contains("ready"))
            process_.waitForReadyRead(100);
    }
    ~ListProgram() {
        process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

// Has the list program render its whole content of `rows` rows at kPlace's size into a PNG in a
// temporary folder; the image is read before the folder is removed, and a failed run gives a null
// image.
QImage reference(int rows = 900) {
    QTemporaryDir dir;
    const QString file = dir.filePath("reference.png");
    QProcess::execute(QStringLiteral(PIXORA_SCROLL_LIST_WINDOW),
                      {"--reference", file, QString::number(kPlace.width()), QString::number(kPlace.height()),
                       "--rows", QString::number(rows)});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// First differing row of two pictures of the same width over the rows both have, or -1; pixels inside
// `ignore` are skipped.
int firstDifference(const QImage& a, const QImage& b, const QRect& ignore = {}) {
    // Scans row by row over the shorter height and the width of `a`, comparing RGB only; for
    // example pictures equal in their first 500 rows but 500 and 900 rows tall give -1.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!ignore.contains(x, y) && (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return y;
    return -1;
}

} // namespace

TEST(ScrollCapture, AutomaticCaptureEqualsTheWholeContent) {
    const QImage expected = reference();
    ASSERT_FALSE(expected.isNull());
    struct Case {
        const char* name;
        QStringList options;
    };
    const Case cases[] = {
        {"even wheel steps", {}},
        {"uneven wheel steps", {"--uneven"}},
        {"a blinking square in the header", {"--blink", "--uneven"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListProgram program(c.options);
        auto input = platform::createScrollInput();
        ASSERT_TRUE(input->available());
        ScrollSession session(platform::screenGrabber(), *input);
        ScrollSession::Options options;
        // A limit of 60000 rows is high enough that only reaching the end of the list can finish
        // the session.
        options.heightLimit = 60000;
        int progressCalls = 0;
        // The progress callback always returns true, so only the session decides when to stop, and
        // it counts the calls; more than 40 are expected for the whole list.
        const auto result = session.run(kPlace, options, [&](int) { return ++progressCalls > 0; });
        EXPECT_EQ(result.end, ScrollSession::End::Finished) << result.message.toStdString();
        EXPECT_EQ(result.picture.size(), expected.size());
        EXPECT_EQ(
            firstDifference(result.picture, expected, c.options.contains("--blink") ? kBlinkRect : QRect()),
            -1);
        EXPECT_GT(progressCalls, 40);
        // The pointer waited outside the area while the grabs were taken.
        EXPECT_FALSE(kPlace.contains(input->pointerPos()));
    }
}

TEST(ScrollCapture, HeightLimitAndAStopKeepWhatWasCaptured) {
    const QImage expected = reference();
    {
        SCOPED_TRACE("height limit");
        ListProgram program({});
        auto input = platform::createScrollInput();
        ScrollSession session(platform::screenGrabber(), *input);
        ScrollSession::Options options;
        options.heightLimit = 3000;
        const auto result = session.run(kPlace, options);
        EXPECT_EQ(result.end, ScrollSession::End::HeightLimit);
        ASSERT_EQ(result.picture.height(), 3000);
        // Only the top 3000 - 32 rows are compared with the reference; the bottom 32 rows of the
        // limited picture are left out.
        EXPECT_EQ(firstDifference(result.picture.copy(0, 0, kPlace.width(), 3000 - 32), expected), -1);
    }
    {
        SCOPED_TRACE("stopped by the caller after three steps");
        ListProgram program({});
        auto input = platform::createScrollInput();
        ScrollSession session(platform::screenGrabber(), *input);
        int calls = 0;
        // The callback returns true on calls 1 to 3 and false on the 4th, which must end the run
        // as Stopped.
        const auto result = session.run(kPlace, {}, [&](int) { return ++calls < 4; });
        EXPECT_EQ(result.end, ScrollSession::End::Stopped);
        ASSERT_GT(result.picture.height(), kPlace.height());
        const int content = result.picture.height() - 32;
        EXPECT_EQ(firstDifference(result.picture.copy(0, 0, kPlace.width(), content), expected), -1);
    }
}
