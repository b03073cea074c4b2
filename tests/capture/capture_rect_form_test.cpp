// The area overlay: what it paints while the user drags, what it hands back, and the real thing on
// the test display driven by input through the X server.
#include "OverlayTestSupport.h"
#include "PatternImage.h"
#include "PatternProcess.h"
#include "capture/MarchingAnts.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureRectForm.h"
#include "platform/Platform.h"

#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using capture::CaptureResult;
using capture::TCaptureRectForm;
namespace ants = capture::ants;

namespace {

// A screen that never changes, so the overlay's picture is known.
struct StillScreen : platform::ScreenGrabber {
    QImage screen = patternImage({640, 480});
    QSize screenSize() override { return screen.size(); }
    QImage grab(const QRect& r) override { return screen.copy(r); }
};

// Remembers the region of every paint.
class RecordingRectForm : public TCaptureRectForm {
public:
    using TCaptureRectForm::TCaptureRectForm;
    QList<QRegion> painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted.append(event->region());
        TCaptureRectForm::paintEvent(event);
    }
};

qint64 area(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

struct OverlayForm : ::testing::Test {
    StillScreen screen;
    RecordingRectForm form{screen};

    void showStill() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Timer1->stop(); // the ticks are driven by hand here
        settle(50);
        form.painted.clear();
    }
};

} // namespace

TEST_F(OverlayForm, CoversTheScreenWithTheCopyTakenAtCreation) {
    EXPECT_EQ(form.ScreenCopy(), screen.screen);
    screen.screen.fill(Qt::black); // the real screen changes afterwards
    EXPECT_NE(form.ScreenCopy(), screen.screen);
    EXPECT_EQ(form.geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(form.windowTitle(), "CaptureRectForm");
    EXPECT_EQ(form.cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.AntPhase(), 128);
    EXPECT_EQ(QPoint(form.StartX, form.StartY), QPoint(0, 0));
    EXPECT_EQ(QPoint(form.EndX, form.EndY), QPoint(0, 0));
    EXPECT_TRUE(form.AreaBitmap().isNull());
}

// Dragging repaints the band around the old frame and the new frame's lines, never the whole screen
// nor the inside of the rectangle.
TEST_F(OverlayForm, DraggingRepaintsOnlyTheBandsAroundTheFrame) {
    showStill();
    form.FormMouseDown(Qt::LeftButton, {}, 100, 100);
    form.FormMouseMove(Qt::LeftButton, {}, 200, 180);
    form.FormMouseMove(Qt::LeftButton, {}, 300, 250);
    form.Timer1Timer();

    const QRect screenRect(0, 0, 640, 480);
    const QList<QRegion> expected = {
        ants::eraseBand({0, 0}, {0, 0}) & screenRect, // press: the (empty) old frame
        ants::eraseBand({100, 100}, {100, 100}),      // first move: the frame of the bare press
        ants::outline({100, 100}, {200, 180}),        // and the new frame
        ants::eraseBand({100, 100}, {200, 180}),      // second move
        ants::outline({100, 100}, {300, 250}),
        ants::outline({100, 100}, {300, 250}), // a tick redraws the lines only
    };
    EXPECT_EQ(form.painted, expected);
    for (const QRegion& r : form.painted) {
        EXPECT_LT(area(r), 2000) << "a repaint of " << area(r) << " pixels";
        EXPECT_FALSE(r.contains(QPoint(250, 215))) << "the inside of the rectangle was repainted";
    }

    // On the window: the frame in its colours over the still picture, which shows again where the
    // old frame was.
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const ants::AntPixel& ant : ants::frame({100, 100}, {300, 250}, form.AntPhase()))
        ASSERT_EQ(shown.pixel(ant.pos), ant.red ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
            << ant.pos.x() << "," << ant.pos.y();
    EXPECT_EQ(shown.copy(101, 101, 199, 149), screen.screen.copy(101, 101, 199, 149));
}

TEST_F(OverlayForm, StillFrameCyclesInFourTicks) {
    showStill();
    form.FormMouseDown(Qt::LeftButton, {}, 20, 30);
    form.FormMouseMove(Qt::LeftButton, {}, 120, 90);
    const QRect frameRect(20, 30, 101, 61);
    QList<QImage> ticks;
    for (int t = 0; t < 5; ++t) {
        ticks.append(form.grab(frameRect).toImage());
        form.Timer1Timer();
    }
    EXPECT_EQ(ticks[4], ticks[0]);
    for (int t = 1; t < 4; ++t)
        EXPECT_NE(ticks[t], ticks[0]) << "tick " << t;
    EXPECT_EQ(form.AntPhase(), 32); // 128 -> 32 -> 8 -> 2 -> 128 -> 32
}

// Left to its timer, the overlay repaints the frame's lines and nothing else (keeping itself on top
// included).
TEST_F(OverlayForm, TicksRepaintOnlyTheFrameLines) {
    showStill();
    form.FormMouseDown(Qt::LeftButton, {}, 40, 50);
    form.FormMouseMove(Qt::LeftButton, {}, 400, 300);
    form.painted.clear();
    form.Timer1->start();
    settle(450);
    EXPECT_GE(form.painted.size(), 3);
    for (const QRegion& r : form.painted)
        EXPECT_EQ(r, ants::outline({40, 50}, {400, 300}));
}

TEST_F(OverlayForm, ReleaseDecidesWhatIsSelected) {
    const struct Case {
        const char* name;
        QList<QPoint> moves; // first is the press, the rest moves with the left button held
        QPoint release;
        Qt::MouseButton button;
        bool accepted;
        QRect picture; // null: no picture
    } cases[] = {
        {"drag right and down",
         {{100, 100}, {180, 160}, {300, 250}},
         {300, 250},
         Qt::LeftButton,
         true,
         {100, 100, 200, 150}},
        {"release beyond the last move",
         {{100, 100}, {300, 250}},
         {306, 259},
         Qt::LeftButton,
         true,
         {100, 100, 200, 150}},
        {"drag left and up", {{300, 250}, {100, 100}}, {100, 100}, Qt::LeftButton, true, {}},
        {"drag right and up", {{100, 250}, {300, 100}}, {300, 100}, Qt::LeftButton, true, {}},
        {"click", {{50, 50}}, {50, 50}, Qt::LeftButton, true, {}},
        {"right button", {{100, 100}, {300, 250}}, {300, 250}, Qt::RightButton, false, {}},
        {"middle button", {{100, 100}, {300, 250}}, {300, 250}, Qt::MiddleButton, false, {}},
    };
    for (const Case& c : cases) {
        RecordingRectForm f{screen};
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.FormMouseDown(c.button, {}, c.moves[0].x(), c.moves[0].y());
        for (int i = 1; i < c.moves.size(); ++i)
            f.FormMouseMove(c.button, {}, c.moves[i].x(), c.moves[i].y());
        f.FormMouseUp(c.button, {}, c.release.x(), c.release.y());
        EXPECT_EQ(!f.isVisible() && f.result() == QDialog::Accepted, c.accepted) << c.name;
        if (c.picture.isNull())
            EXPECT_TRUE(f.AreaBitmap().isNull()) << c.name;
        else
            EXPECT_EQ(f.AreaBitmap(), screen.screen.copy(c.picture)) << c.name;
    }
}

// A right-button drag moves the rectangle's start but draws nothing.
TEST_F(OverlayForm, RightButtonDrawsNothing) {
    showStill();
    form.FormMouseDown(Qt::RightButton, {}, 100, 100);
    form.FormMouseMove(Qt::RightButton, {}, 300, 250);
    form.Timer1Timer();
    EXPECT_EQ(QPoint(form.StartX, form.StartY), QPoint(100, 100));
    EXPECT_EQ(QPoint(form.EndX, form.EndY), QPoint(100, 100));
    EXPECT_EQ(form.grab().toImage().convertToFormat(QImage::Format_RGB32), screen.screen);
}

TEST_F(OverlayForm, EscapeAndAltF4LeaveWithoutConfirming) {
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_F4, Qt::AltModifier}}) {
        RecordingRectForm f{screen};
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_Return); // other keys do nothing
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(&f, key, modifiers);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
}

// --- The overlay on the real screen, driven through the X server ---

namespace {

struct AreaCapture : ::testing::Test {
    capture::TASGScreenCapture capture{platform::screenGrabber(), platform::windowSystem()};

    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
        capture.selectArea = [] { return TCaptureRectForm::selectArea(platform::screenGrabber()); };
        capture.Delay = 0;
        capture.Minimize = false;
        capture.Auto = false;
        xdotool({"mousemove", "5", "5"});
    }

    // Runs `input` once the overlay is up, then returns what the capture gave.
    CaptureResult captureWith(std::function<void(TCaptureRectForm*)> input) {
        whenShown<TCaptureRectForm>([input](TCaptureRectForm* form) {
            settle(100); // the overlay takes the keyboard once it is on the screen
            input(form);
        });
        return capture.GrabArea();
    }
};

void drag(QPoint from, QPoint via, QPoint to) {
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1", "mousemove",
             QString::number(via.x()), QString::number(via.y()), "mousemove", QString::number(to.x()),
             QString::number(to.y()), "mouseup", "1"});
}

} // namespace

TEST_F(AreaCapture, DragSelectsTheRectangleOfTheFrozenScreen) {
    PatternProcess pattern(QRect(50, 60, 400, 300));
    ASSERT_TRUE(pattern.ready());
    settle(100);
    const QImage before = platform::screenGrabber().grabScreen();

    const CaptureResult r = captureWith([](TCaptureRectForm*) { drag({100, 100}, {180, 170}, {300, 250}); });
    ASSERT_TRUE(r.isPicture());
    ASSERT_EQ(r.bitmap.size(), QSize(200, 150));
    EXPECT_EQ(r.bitmap.pixel(0, 0), before.pixel(100, 100));
    EXPECT_EQ(r.bitmap.convertToFormat(QImage::Format_RGB32),
              patternImage({400, 300}).copy(50, 40, 200, 150));
}

TEST_F(AreaCapture, ReversedDragConfirmsWithAnEmptyPicture) {
    const CaptureResult r = captureWith([](TCaptureRectForm*) { drag({300, 250}, {200, 180}, {100, 100}); });
    EXPECT_EQ(r.kind, CaptureResult::Kind::Picture);
    EXPECT_TRUE(r.bitmap.isNull());
}

// The right button neither draws nor ends the overlay; the keys leave it without a picture.
TEST_F(AreaCapture, RightButtonStaysAndKeysCancel) {
    for (const char* key : {"Escape", "alt+F4"}) {
        bool stayedUp = false;
        bool drewNothing = false;
        const CaptureResult r = captureWith([&](TCaptureRectForm* form) {
            xdotool({"mousemove", "100", "100", "mousedown", "3", "mousemove", "300", "250", "mouseup", "3"});
            settle(300);
            stayedUp = form->isVisible();
            const QRect around(90, 90, 220, 170);
            drewNothing = platform::screenGrabber().grab(around) == form->ScreenCopy().copy(around);
            xdotool({"key", key});
        });
        EXPECT_TRUE(stayedUp) << key;
        EXPECT_TRUE(drewNothing) << key;
        EXPECT_EQ(r.kind, CaptureResult::Kind::None) << key;
    }
}

TEST_F(AreaCapture, WindowOpenedWhileTheOverlayIsUpIsNotInThePicture) {
    settle(100);
    const QImage before = platform::screenGrabber().grabScreen();
    std::unique_ptr<PatternProcess> late;
    const CaptureResult r = captureWith([&](TCaptureRectForm*) {
        late = std::make_unique<PatternProcess>(QRect(100, 100, 200, 150));
        settle(300);
        drag({100, 100}, {200, 200}, {300, 250});
    });
    ASSERT_TRUE(late && late->ready());
    ASSERT_TRUE(r.isPicture());
    EXPECT_EQ(r.bitmap.convertToFormat(QImage::Format_RGB32), before.copy(100, 100, 200, 150));
    // The window really was on the screen.
    settle(200);
    EXPECT_EQ(platform::screenGrabber().grab(QRect(100, 100, 200, 150)), patternImage({200, 150}));
}
