// Window picking: the hand pointer, and picks on the test display with input through the X server.
#include "OverlayTestSupport.h"
#include "PatternImage.h"
#include "PatternProcess.h"
#include "ScriptedPorts.h"
#include "SecondClient.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureObjectForm.h"
#include "platform/NullPlatform.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using capture::CaptureResult;
using capture::TCaptureObjectForm;

namespace {

bool shown(const platform::MonoCursor& c, int x, int y) {
    return QRect(0, 0, 32, 32).contains(x, y) && qGray(c.mask.pixel(x, y)) < 128;
}
bool black(const platform::MonoCursor& c, int x, int y) {
    return shown(c, x, y) && qGray(c.shape.pixel(x, y)) < 128;
}

} // namespace

TEST(HandCursor, WhiteHandWithBlackOutlinePointingUpLeft) {
    const platform::MonoCursor& hand = TCaptureObjectForm::Cursor1();
    ASSERT_EQ(hand.shape.size(), QSize(32, 32));
    ASSERT_EQ(hand.mask.size(), QSize(32, 32));
    EXPECT_EQ(hand.hotspot, QPoint(0, 0));
    EXPECT_FALSE(shown(hand, 0, 0)) << "the hot spot lies beside the fingertip";

    int white = 0, outline = 0;
    QPoint sum;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!shown(hand, x, y)) continue;
            sum += QPoint(x, y);
            if (black(hand, x, y)) {
                ++outline;
                continue;
            }
            ++white;
            // White never touches the transparent part: the outline is closed.
            for (QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                EXPECT_TRUE(shown(hand, n.x(), n.y())) << "white pixel " << x << "," << y << " is open";
        }
    }
    EXPECT_GT(white, 2 * outline) << "a white hand";
    // The fingertip is next to the hot spot and the hand lies below and to the right of it, the finger
    // running along the diagonal.
    EXPECT_TRUE(black(hand, 2, 1) || black(hand, 1, 2));
    for (int d = 3; d <= 8; ++d)
        EXPECT_TRUE(shown(hand, d, d) && !black(hand, d, d)) << "finger at " << d;
    const QPoint centre = sum / (white + outline);
    EXPECT_GT(centre.x(), 8);
    EXPECT_GT(centre.y(), 8);
}

TEST(WindowPicking, WithoutAPointerToTakeTheUserIsTold) {
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    TCaptureObjectForm form(std::make_unique<platform::NullPointerPicker>());
    EXPECT_FALSE(form.exec());
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("앗!")));
}

// --- Picks on the real screen ---

namespace {

// A window of this program, outside the window manager's control so that it may stand partly off
// the screen, showing the pattern.
class PatternWidget : public QWidget {
public:
    explicit PatternWidget(const QRect& place)
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint)
        , pattern_(patternImage(place.size())) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(place);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, pattern_); }

private:
    QImage pattern_;
};

struct WindowPick : ::testing::Test {
    capture::TASGScreenCapture capture{platform::screenGrabber(), platform::windowSystem()};

    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
        capture.pickWindow = [] { return TCaptureObjectForm::pickWindow(); };
        capture.Delay = 0;
        capture.Minimize = false;
        capture.Auto = false;
        xdotool({"mousemove", "5", "5"});
    }

    // Runs `script` in the background once the pick waits for the user: the timer fires only when an
    // event loop runs, and the first one is the picker's, after it has taken the pointer.
    void duringPick(const QString& script) {
        QTimer::singleShot(50, [this, script] { input = std::make_unique<Background>(script); });
    }
    std::unique_ptr<Background> input;
};

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Either button picks the window under the pointer, as the screen shows it.
TEST_F(WindowPick, ClickOverAnotherProgramsWindowCapturesThatWindow) {
    PatternProcess pattern(QRect(200, 150, 300, 200));
    ASSERT_TRUE(pattern.ready());
    for (const char* button : {"1", "3"}) {
        duringPick(QStringLiteral("xdotool mousemove 350 250 click %1").arg(button));
        const CaptureResult r = capture.GrabPickedWindow();
        ASSERT_TRUE(r.isPicture()) << button;
        EXPECT_EQ(rgb(r.bitmap), patternImage({300, 200})) << button;
    }
}

// The pointer is read after the wait that follows the click.
TEST_F(WindowPick, PointerMovedDuringTheWaitDecides) {
    PatternProcess first(QRect(100, 100, 240, 160));
    PatternProcess second(QRect(900, 500, 320, 200));
    ASSERT_TRUE(first.ready() && second.ready());
    capture.Delay = 700; // once before the pick, once after it
    duringPick(QStringLiteral("xdotool mousemove 150 150 click 1; sleep 0.3; xdotool mousemove 1000 600"));
    const CaptureResult r = capture.GrabPickedWindow();
    ASSERT_TRUE(r.isPicture());
    EXPECT_EQ(rgb(r.bitmap), patternImage({320, 200}));
}

TEST_F(WindowPick, WindowPartlyOffTheScreenGivesItsFullSize) {
    const QSize screen = platform::screenGrabber().screenSize();
    PatternWidget window(QRect(screen.width() - 120, screen.height() - 130, 300, 200));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle(100);
    duringPick(
        QStringLiteral("xdotool mousemove %1 %2 click 1").arg(screen.width() - 60).arg(screen.height() - 60));
    const CaptureResult r = capture.GrabPickedWindow();
    ASSERT_TRUE(r.isPicture());
    ASSERT_EQ(r.bitmap.size(), QSize(300, 200));
    EXPECT_EQ(rgb(r.bitmap).copy(0, 0, 120, 130), patternImage({300, 200}).copy(0, 0, 120, 130));
}

TEST_F(WindowPick, EscapeLeavesWithoutAPicture) {
    duringPick(QStringLiteral("xdotool key Escape"));
    EXPECT_EQ(capture.GrabPickedWindow().kind, CaptureResult::Kind::None);
}

// While picking the pointer is the hand; afterwards the desktop's own pointer is back.
TEST_F(WindowPick, PointerIsTheHandWhilePicking) {
    std::optional<platform::CursorImage> during;
    QTimer::singleShot(200, [&] {
        during = platform::cursorImage();
        xdotool({"click", "1"});
    });
    TCaptureObjectForm form(platform::createPointerPicker());
    ASSERT_TRUE(form.exec());
    ASSERT_TRUE(during.has_value());
    const platform::MonoCursor& hand = TCaptureObjectForm::Cursor1();
    EXPECT_EQ(during->hotspot, QPoint(0, 0));
    ASSERT_EQ(during->image.size(), QSize(32, 32));
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb expected = !shown(hand, x, y) ? 0u : black(hand, x, y) ? 0xff000000u : 0xffffffffu;
            wrong += during->image.pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    const std::optional<platform::CursorImage> after = platform::cursorImage();
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->image, during->image);
}

TEST_F(WindowPick, PointerHeldByAnotherProgramIsReported) {
    SecondClient other;
    ASSERT_TRUE(other.grabPointer());
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    EXPECT_EQ(capture.GrabPickedWindow().kind, CaptureResult::Kind::None);
    EXPECT_EQ(messages.asked.size(), 1);
}
