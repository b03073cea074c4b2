// Real captures of the private test display: a pattern shown by another program, this program's own
// window hidden or not, the active window with its frame, and the clipboard read by another process.
#include "PatternImage.h"
#include "PatternProcess.h"
#include "capture/TASGScreenCapture.h"
#include "platform/Platform.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using capture::CaptureResult;
using capture::TASGScreenCapture;

namespace {

// Qt names its X11 backend "xcb"; every test here skips on any other backend because the captures
// read the X display.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A plain magenta window of this program standing over the pattern.
struct OwnWindow : QWidget {
    // Filling the background from the Window role paints the whole client area pure magenta, the
    // colour countColour looks for to tell whether this program's window is in a picture.
    OwnWindow() {
        setWindowTitle(QStringLiteral("own window"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(255, 0, 255));
        setPalette(p);
    }
};

// Counts pixels of `colour` in `area`, comparing RGB only so a grab's alpha never matters; the
// area is first clipped to the image, so a window partly off the picture counts only where it
// overlaps, and an area wholly outside gives 0.
int countColour(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// Runs the event loop in 10 ms slices for `ms` milliseconds, so maps, exposes and repaints reach
// the X server before the screen is read; a plain sleep would leave them queued.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Reads the clipboard's picture through another program while this one keeps serving it.
QImage clipboardSeenByXclip() {
    // This process owns the clipboard and answers xclip's request from its own event loop, so
    // events are pumped while xclip runs instead of blocking on it; after 10 s the wait gives up,
    // and output that is no PNG yields a null image.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    QElapsedTimer t;
    t.start();
    while (xclip.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

class ScreenCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
    }
    // Built on the real screen grabber and window system; each test sets Delay, Minimize and Auto
    // itself, since the defaults checked at the end of this file would wait, hide the program and
    // touch the clipboard.
    TASGScreenCapture grabber{platform::screenGrabber(), platform::windowSystem()};
};

} // namespace

// The pattern at 300,200 (128 x 96) lies wholly under the magenta window at 250,150 (300 x 220),
// so with Minimize the pattern can only be read exactly if the window was really hidden during the
// grab.
TEST_F(ScreenCapture, DesktopShowsOtherProgramsPixelsExactlyAndHidesOurs) {
    PatternProcess pattern(QRect(300, 200, 128, 96));
    ASSERT_TRUE(pattern.ready());
    OwnWindow own;
    own.setGeometry(250, 150, 300, 220);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    settle(200);

    grabber.Delay = 0;
    grabber.Minimize = true;
    grabber.Auto = false;
    const CaptureResult hidden = grabber.GrabDesktop();
    ASSERT_TRUE(hidden.isPicture());
    EXPECT_EQ(hidden.bitmap.size(), platform::screenGrabber().screenSize());
    // Converted to RGB32 so that only the pixels, not the stored format, decide the comparison.
    EXPECT_EQ(hidden.bitmap.copy(pattern.place()).convertToFormat(QImage::Format_RGB32),
              patternImage(pattern.place().size()));
    EXPECT_EQ(countColour(hidden.bitmap, own.geometry(), qRgb(255, 0, 255)), 0)
        << "none of the program's windows may be in the picture";
    EXPECT_TRUE(own.isVisible()) << "the program comes back after the capture";

    // Gives the returning window time to repaint before the second grab, which must then show it.
    settle(200);
    grabber.Minimize = false;
    const CaptureResult shown = grabber.GrabDesktop();
    ASSERT_TRUE(shown.isPicture());
    // More than 30000 of the window's 66000 client pixels must be magenta, so the window really is
    // in this picture.
    EXPECT_GT(countColour(shown.bitmap, own.geometry(), qRgb(255, 0, 255)), 300 * 200 / 2);
}

TEST_F(ScreenCapture, ActiveWindowIncludesItsFrame) {
    OwnWindow own;
    own.setGeometry(400, 300, 240, 160);
    own.show();
    own.activateWindow();
    // GrabActiveWindow reads whichever window the window manager reports active, so the test waits
    // until this one is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
    settle(300);

    grabber.Delay = 0;
    grabber.Minimize = false;
    grabber.Auto = false;
    const CaptureResult r = grabber.GrabActiveWindow();
    ASSERT_TRUE(r.isPicture());
    const QRect frame = own.frameGeometry();
    EXPECT_EQ(r.bitmap.size(), frame.size());
    EXPECT_GT(frame.height(), own.height()) << "the window manager's frame is part of the picture";
    // The client area sits at this offset inside the frame picture; all 240 x 160 = 38400 of its
    // pixels must be magenta.
    const QPoint clientOffset = own.geometry().topLeft() - frame.topLeft();
    EXPECT_EQ(countColour(r.bitmap, QRect(clientOffset, own.size()), qRgb(255, 0, 255)), 240 * 160);
}

TEST_F(ScreenCapture, AutoPutsThePictureOnTheClipboardForOtherPrograms) {
    PatternProcess pattern(QRect(10, 10, 64, 48));
    ASSERT_TRUE(pattern.ready());
    grabber.Delay = 0;
    grabber.Minimize = false;
    grabber.Auto = true;
    const CaptureResult r = grabber.GrabDesktop();
    ASSERT_TRUE(r.isPicture());
    const QImage seen = clipboardSeenByXclip();
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen.convertToFormat(QImage::Format_RGB32), r.bitmap.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenCapture, WithoutAutoTheClipboardIsUntouched) {
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    grabber.Delay = 0;
    grabber.Minimize = false;
    grabber.Auto = false;
    ASSERT_TRUE(grabber.GrabDesktop().isPicture());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(ScreenCapture, DelayIsWaitedBeforeReading) {
    grabber.Minimize = false;
    grabber.Auto = false;
    grabber.Delay = 300;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(grabber.GrabDesktop().isPicture());
    EXPECT_GE(t.elapsed(), 300);
}

TEST_F(ScreenCapture, EscCancelsAHugeDelayWhileTheProgramIsHidden) {
    OwnWindow own;
    own.setGeometry(200, 200, 300, 200);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    grabber.Minimize = true;
    grabber.Auto = false;
    grabber.Delay = 100000000; // more than a day
    // Another program sends the key through the X server, as a user would press it.
    QProcess::startDetached(QStringLiteral("sh"), {"-c", "sleep 1; xdotool key Escape"});
    QElapsedTimer t;
    t.start();
    // With a delay of over a day, only the Escape sent about a second later can end this call; a
    // return within 20 s with no picture shows the key cancelled the wait.
    const CaptureResult r = grabber.GrabDesktop();
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(r.kind, CaptureResult::Kind::None) << "cancelled: no picture";
    EXPECT_TRUE(own.isVisible()) << "the program is back";
    // The key was only held for the wait: Esc reaches the program's windows again afterwards.
    own.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&own));
}

// Version is read-only: setProperty returns false and the value stays; the other checks pin the
// defaults of Auto, Delay and Minimize.
TEST(ScreenCaptureComponent, VersionIsFixed) {
    TASGScreenCapture c{platform::screenGrabber(), platform::windowSystem()};
    EXPECT_EQ(c.Version(), "TASGScreenCapture v1.0");
    EXPECT_FALSE(c.setProperty("Version", QStringLiteral("x")));
    EXPECT_EQ(c.property("Version").toString(), "TASGScreenCapture v1.0");
    EXPECT_TRUE(c.Auto);
    EXPECT_EQ(c.Delay, 500);
    EXPECT_TRUE(c.Minimize);
}
