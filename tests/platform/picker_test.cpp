/*
 * Tests PointerPicker::pick, which blocks until a button release, Escape, cancel() or a failure
 * ends it. Input comes from xdotool, fired by single-shot timers, so the timers run while pick is
 * waiting and pick must keep the event loop turning. Cases cover the buttons and positions,
 * ignored wheel steps, the cursor shown during the pick, waiting for a pointer grab held by a
 * SecondClient, and giving up on one.
 */
#include "PlatformTestSupport.h"
#include "SecondClient.h"

#include "platform/NullPlatform.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTimer>

namespace {

using platform::PickResult;

void xdotoolLater(int ms, const QStringList& arguments) {
    // The arguments are captured by value, since the timer fires after this function has returned.
    QTimer::singleShot(ms, [arguments] { QProcess::execute("xdotool", arguments); });
}

// An asymmetric shape, so that mirrored or shifted bits show: a black block with a white border in
// the top left quarter, and a second black block that the mask leaves out.
platform::MonoCursor testCursor() {
    // Black in the mask marks pixels that are shown; black in the shape makes a shown pixel black.
    // The mask covers 0..12 x 0..10, so the 6x6 block at 20,20 must not appear.
    QImage shape(32, 32, QImage::Format_RGB32), mask(32, 32, QImage::Format_RGB32);
    shape.fill(Qt::white);
    mask.fill(Qt::white);
    QPainter(&shape).fillRect(2, 3, 9, 5, Qt::black);
    QPainter(&shape).fillRect(20, 20, 6, 6, Qt::black);
    QPainter(&mask).fillRect(0, 0, 13, 11, Qt::black);
    return {shape, mask, QPoint(3, 5)};
}

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_X11();
        // A known start position, which ShowsTheGivenPointerMeanwhile expects to read back while
        // picking.
        QProcess::execute("xdotool", {"mousemove", "500", "400"});
        picker = platform::createPointerPicker();
    }
    std::unique_ptr<platform::PointerPicker> picker;
};

TEST_F(PickerTest, FirstButtonReleaseEndsThePick) {
    struct Case {
        const char* button;
        Qt::MouseButton expected;
        QPoint at;
    };
    for (const Case& c : {Case{"1", Qt::LeftButton, {300, 200}}, Case{"3", Qt::RightButton, {640, 480}},
                          Case{"2", Qt::MiddleButton, {0, 0}}}) {
        xdotoolLater(50,
                     {"mousemove", QString::number(c.at.x()), QString::number(c.at.y()), "click", c.button});
        const PickResult result = picker->pick(testCursor());
        EXPECT_EQ(result.outcome, PickResult::Outcome::Picked) << "button " << c.button;
        EXPECT_EQ(result.button, c.expected) << "button " << c.button;
        EXPECT_EQ(result.pos, c.at) << "button " << c.button;
    }
}

TEST_F(PickerTest, WheelStepsDoNotEndThePick) {
    // X reports wheel steps as buttons 4 and 5. They must not end the pick, so the later left
    // click at 222,111 is the one picked.
    xdotoolLater(50, {"click", "4", "click", "5", "mousemove", "222", "111", "click", "1"});
    const PickResult result = picker->pick(testCursor());
    EXPECT_EQ(result.outcome, PickResult::Outcome::Picked);
    EXPECT_EQ(result.pos, QPoint(222, 111));
}

TEST_F(PickerTest, EscapeOrCancelEndsWithoutAPick) {
    xdotoolLater(50, {"key", "Escape"});
    EXPECT_EQ(picker->pick(testCursor()).outcome, PickResult::Outcome::Cancelled);

    // Calls cancel() from the event loop while pick is still blocked.
    QTimer::singleShot(50, [this] { picker->cancel(); });
    EXPECT_EQ(picker->pick(testCursor()).outcome, PickResult::Outcome::Cancelled);
}

// The pointer shows the given shape while picking, and the desktop's pointer afterwards.
TEST_F(PickerTest, ShowsTheGivenPointerMeanwhile) {
    const platform::MonoCursor cursor = testCursor();
    std::optional<platform::CursorImage> during;
    // Samples the cursor halfway through the pick, then clicks to end it.
    QTimer::singleShot(100, [&] {
        during = platform::cursorImage();
        QProcess::execute("xdotool", {"click", "1"});
    });
    ASSERT_EQ(picker->pick(cursor).outcome, PickResult::Outcome::Picked);
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->hotspot, cursor.hotspot);
    EXPECT_EQ(during->position, QPoint(500, 400));
    ASSERT_EQ(during->image.size(), cursor.shape.size());
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool shown = qGray(cursor.mask.pixel(x, y)) < 128;
            const bool black = qGray(cursor.shape.pixel(x, y)) < 128;
            // Worked pixels: 0,0 is inside the mask with white shape, so opaque white; 5,5 is
            // inside with black shape, so opaque black; 20,20 is outside the mask, so fully
            // transparent 0.
            const QRgb expected = !shown ? 0u : black ? 0xff000000u : 0xffffffffu;
            wrong += during->image.pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    if (wrong) { // show what came instead: '#' black, 'o' white, '.' transparent
        for (int y = 0; y < 32; ++y) {
            std::string line;
            for (int x = 0; x < 32; ++x) {
                const QRgb p = during->image.pixel(x, y);
                line += p == 0 ? '.' : p == 0xff000000u ? '#' : p == 0xffffffffu ? 'o' : '?';
            }
            std::cerr << line << "\n";
        }
    }

    const std::optional<platform::CursorImage> after = platform::cursorImage();
    ASSERT_TRUE(after.has_value());
    // Once the pick ends, the desktop's own pointer must be shown again rather than the test
    // shape.
    EXPECT_NE(after->image, during->image);
}

TEST_F(PickerTest, WaitsForAnotherProgramToLetGoOfThePointer) {
    SecondClient other;
    ASSERT_TRUE(other.grabPointer());
    // The other client lets go at 300 ms and the click comes at 600 ms, so pick must keep retrying
    // its grab rather than fail at once.
    QTimer::singleShot(300, [&] { other.ungrabPointer(); });
    xdotoolLater(600, {"click", "3"});
    const PickResult result = picker->pick(testCursor());
    EXPECT_EQ(result.outcome, PickResult::Outcome::Picked);
    EXPECT_EQ(result.button, Qt::RightButton);

    // And lets go itself once done.
    EXPECT_TRUE(other.grabPointer());
}

TEST_F(PickerTest, GivesUpWhenThePointerStaysTaken) {
    SecondClient other;
    ASSERT_TRUE(other.grabPointer());
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(picker->pick(testCursor()).outcome, PickResult::Outcome::Unavailable);
    // The pointer is never freed here, so pick must give up on its own and report Unavailable
    // within 3 seconds.
    EXPECT_LT(took.elapsed(), 3000);
}

TEST(NullPicker, IsUnavailable) {
    platform::NullPointerPicker picker;
    EXPECT_EQ(picker.pick({}).outcome, PickResult::Outcome::Unavailable);
}

TEST(CursorImageTest, ReportsThePointerPosition) {
    REQUIRE_X11();
    QProcess::execute("xdotool", {"mousemove", "700", "450"});
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->position, QPoint(700, 450));
    EXPECT_FALSE(cursor->image.isNull());
    // The hotspot must lie inside the image, such as 0,0 for an image of 32x32.
    EXPECT_EQ(cursor->image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(cursor->image.rect().contains(cursor->hotspot));
}

} // namespace
