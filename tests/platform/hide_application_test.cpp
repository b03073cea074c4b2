/*
 * Checks that WindowSystem::hideApplication takes every on-screen top-level window of the program
 * off the screen before it returns and reports the active one first, and that restoreApplication
 * brings them back active, with the same geometry and maximized state. Widgets rendered off screen
 * are left running, and the no-X11 implementation must hide, restore and skip a window deleted in
 * between.
 */
#include "PlatformTestSupport.h"

#include "platform/NullPlatform.h"
#include "platform/Platform.h"

#include <QTest>

namespace {

const QColor kMagenta(255, 0, 255);

enum class Shown { Normal, Maximized };

class HideApplicationTest : public ::testing::TestWithParam<Shown> {};

std::string shownName(const ::testing::TestParamInfo<Shown>& info) {
    return info.param == Shown::Normal ? "Normal" : "Maximized";
}

// The program's windows vanish from a grab taken right after hiding, and come back as they were.
TEST_P(HideApplicationTest, WindowsLeaveThePictureAndComeBack) {
    REQUIRE_X11();
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    platform::WindowSystem& windows = platform::windowSystem();

    ColourWindow other(Qt::cyan);
    other.setGeometry(100, 100, 200, 150);
    other.show();
    ColourWindow main(kMagenta);
    main.setGeometry(500, 300, 300, 200);
    if (GetParam() == Shown::Maximized)
        main.showMaximized();
    else
        main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Without a window manager showMaximized has no effect, so a width that never passes 1000
    // means maximizing cannot be tested here.
    if (GetParam() == Shown::Maximized && !waitFor([&] { return main.width() > 1000; }, 2000))
        GTEST_SKIP() << "no window manager maximizes windows here";

    QRect client;
    // Geometry is read inside the wait, because a window manager may still be moving or maximizing
    // the window while it settles.
    ASSERT_TRUE(waitFor([&] {
        client = main.geometry();
        return countColour(grabber.grabScreen(), client, kMagenta) == client.width() * client.height();
    }));
    // The frame includes any decoration, so checking it for magenta covers everything the window
    // put on screen.
    const QRect frame = main.frameGeometry();

    const QList<QWidget*> hidden = windows.hideApplication();
    ASSERT_EQ(hidden.size(), 2);
    EXPECT_EQ(hidden.front(), &main) << "the active window comes first";
    EXPECT_TRUE(hidden.contains(&other));
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(other.isVisible());
    // Taken with no wait, so the windows must already be off the screen when hideApplication
    // returns.
    const QImage picture = grabber.grabScreen();
    EXPECT_EQ(countColour(picture, frame, kMagenta), 0);
    EXPECT_EQ(countColour(picture, other.geometry(), Qt::cyan), 0);

    windows.restoreApplication(hidden);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(waitFor([&] {
        return countColour(grabber.grabScreen(), client, kMagenta) == client.width() * client.height();
    }));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(main.isMaximized(), GetParam() == Shown::Maximized);
    // For the maximized case this is the maximized geometry recorded before hiding, so restoring
    // must not fall back to the 500,300 size.
    EXPECT_EQ(main.geometry(), client);
}

INSTANTIATE_TEST_SUITE_P(States, HideApplicationTest, ::testing::Values(Shown::Normal, Shown::Maximized),
                         shownName);

TEST(HideApplication, OffScreenRenderedWidgetsKeepRunning) {
    QWidget offscreen;
    // Such a widget reports isVisible() without reaching the screen. hideApplication must leave it
    // out and keep it visible. This test has no X11 requirement.
    offscreen.setAttribute(Qt::WA_DontShowOnScreen);
    offscreen.resize(50, 50);
    offscreen.show();
    ColourWindow shown(Qt::yellow);
    shown.setGeometry(100, 100, 100, 100);
    shown.show();

    const QList<QWidget*> hidden = platform::windowSystem().hideApplication();
    EXPECT_EQ(hidden, QList<QWidget*>{&shown});
    EXPECT_TRUE(offscreen.isVisible());
    platform::windowSystem().restoreApplication(hidden);
    EXPECT_TRUE(shown.isVisible());
}

// Without X11 the windows still hide and show; a window destroyed in between is skipped.
TEST(HideApplication, NullWindowSystemHidesAndRestores) {
    platform::NullWindowSystem windows;
    ColourWindow kept(Qt::yellow);
    kept.setGeometry(100, 100, 100, 100);
    kept.show();
    auto* doomed = new ColourWindow(Qt::green);
    doomed->setGeometry(300, 100, 100, 100);
    doomed->show();

    const QList<QWidget*> hidden = windows.hideApplication();
    EXPECT_EQ(hidden.size(), 2);
    EXPECT_FALSE(kept.isVisible());
    // The list still holds the deleted window's address, so restoreApplication must skip it rather
    // than touch it.
    delete doomed;
    windows.restoreApplication(hidden);
    EXPECT_TRUE(kept.isVisible());
}

} // namespace
