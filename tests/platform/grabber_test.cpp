/*
 * Checks X11ScreenGrabber against probe windows that paint a known pattern or a solid colour. Each
 * GrabberTest case runs twice, once with MIT-SHM and once with plain GetImage. Each case first
 * waits until a grab actually shows the probe, then checks image size, format, pixel exactness for
 * awkward rectangles, black fill beyond the screen, null results for empty rectangles, and that
 * images stay independent of later grabs and of the grabber itself. Table cases for
 * primaryMonitorRect and a live xrandr monitor check how the grabbed "screen" is chosen.
 */
#include "PlatformTestSupport.h"

#include "platform/MonitorChoice.h"
#include "platform/Platform.h"
#include "platform/X11ScreenGrabber.h"

#include <QProcess>

#include <QScreen>
#include <optional>
#include <vector>

namespace {

// Runs every case through shared memory and through plain GetImage.
class GrabberTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        REQUIRE_X11();
        // Held in an optional so that KeptImagesStayAsTheyWereGrabbed can destroy the grabber in
        // the middle of the test.
        grabber.emplace();
        grabber->setUseSharedMemory(GetParam());
        // A shared-memory request may quietly fall back to GetImage, so the case is skipped rather
        // than run twice on the same path.
        if (GetParam() && !grabber->usesSharedMemory()) GTEST_SKIP() << "the display offers no MIT-SHM";
    }

    // Shows `window` and waits until the screen shows what it paints.
    void showProbe(ProbeWindow& window, const std::function<bool(const QImage&)>& looksRight) {
        window.show();
        ASSERT_TRUE(waitFor([&] { return looksRight(grabber->grab(window.geometry())); }))
            << "probe window never appeared on the screen";
    }

    std::optional<platform::X11ScreenGrabber> grabber;
};

std::string shmName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "SharedMemory" : "GetImage";
}

TEST_P(GrabberTest, FullScreenGrabHoldsAWindowPixelExact) {
    const QRect at(300, 200, 400, 300);
    ProbeWindow probe(at);
    showProbe(probe, [](const QImage& i) { return showsPattern(i); });

    const QImage shot = grabber->grabScreen();
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The grabber works in device pixels, so the logical screen size is scaled by the ratio:
    // 1920x1080 at a ratio of 2 must give 3840x2160.
    EXPECT_EQ(grabber->screenSize(), primary->size() * primary->devicePixelRatio());
    EXPECT_EQ(shot.size(), grabber->screenSize());
    EXPECT_EQ(shot.format(), QImage::Format_RGB32);
    EXPECT_TRUE(showsPattern(shot.copy(at)));
}

TEST_P(GrabberTest, SubRectanglesArePixelExact) {
    // Odd offsets, so that copying rows with an assumed alignment would show as shifted pixels.
    const QRect at(257, 131, 400, 300);
    ProbeWindow probe(at);
    showProbe(probe, [](const QImage& i) { return showsPattern(i); });

    // Rectangles relative to the probe window: whole, inner, single pixel, odd widths, one row, one column.
    const std::vector<QRect> cases = {{0, 0, 400, 300}, {10, 20, 100, 50}, {399, 299, 1, 1}, {3, 7, 37, 3},
                                      {0, 150, 400, 1}, {201, 0, 1, 300},  {1, 1, 333, 297}};
    for (const QRect& r : cases) {
        const QImage image = grabber->grab(r.translated(at.topLeft()));
        EXPECT_EQ(image.size(), r.size()) << "rect " << r.x() << "," << r.y();
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_TRUE(showsPattern(image, r.topLeft()))
            << "rect " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

TEST_P(GrabberTest, PartsOutsideTheScreenAreBlack) {
    const QSize screen = grabber->screenSize();
    const QRect topLeft(0, 0, 200, 150);
    // This probe sits flush against the screen's bottom-right corner, so rectangles crossing that
    // corner see pattern pixels right up to the edge.
    const QRect bottomRight(QPoint(screen.width() - 200, screen.height() - 150), QSize(200, 150));
    ProbeWindow first(topLeft), second(bottomRight);
    showProbe(first, [](const QImage& i) { return showsPattern(i); });
    showProbe(second, [](const QImage& i) { return showsPattern(i); });

    const std::vector<QRect> cases = {
        {-30, -20, 100, 80},                                   // over the top left corner
        {screen.width() - 70, screen.height() - 60, 120, 100}, // over the bottom right corner
        {-500, -500, 100, 100},                                // wholly outside
        {screen.width() + 10, 10, 20, 20},                     // wholly outside, to the right
        {-10, 100, screen.width() + 20, 3},                    // wider than the screen
        {150, screen.height() - 100, 100, 300},                // through the bottom edge
    };
    const QRect screenRect(QPoint(0, 0), screen);
    for (const QRect& r : cases) {
        const QImage image = grabber->grab(r);
        ASSERT_EQ(image.size(), r.size());
        int wrong = 0;
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                const QPoint p = r.topLeft() + QPoint(x, y);
                // Alpha is masked off on both sides, so only colour is compared.
                const QRgb got = image.pixel(x, y) & 0xffffff;
                // Points off the screen must be black. On-screen points outside both probes show
                // whatever the desktop has, so they are left unchecked.
                if (!screenRect.contains(p))
                    wrong += got != 0;
                else if (topLeft.contains(p))
                    wrong += got != (patternPixel(p.x(), p.y()) & 0xffffff);
                else if (bottomRight.contains(p))
                    wrong +=
                        got != (patternPixel(p.x() - bottomRight.x(), p.y() - bottomRight.y()) & 0xffffff);
            }
        }
        // For {-10, 100, w+20, 3}, 10 columns on each side must be black and the middle must match
        // the top-left probe's pattern where they overlap.
        EXPECT_EQ(wrong, 0) << "rect " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

TEST_P(GrabberTest, EmptyRectangleGivesNoImage) {
    // QRect() has zero size, and widths of 0 and -4 must also give a null image rather than an
    // empty one.
    EXPECT_TRUE(grabber->grab(QRect()).isNull());
    EXPECT_TRUE(grabber->grab(QRect(10, 10, 0, 5)).isNull());
    EXPECT_TRUE(grabber->grab(QRect(10, 10, -4, 5)).isNull());
}

// Images share nothing with later grabs, however many are kept, and outlive the grabber.
TEST_P(GrabberTest, KeptImagesStayAsTheyWereGrabbed) {
    const QRect at(600, 400, 320, 240);
    ProbeWindow probe(at, Qt::red);
    showProbe(probe,
              [&](const QImage& i) { return countColour(i, i.rect(), Qt::red) == at.width() * at.height(); });

    std::vector<QImage> redShots;
    // Several shots are kept at once, so a buffer reused across grabs would show as earlier shots
    // changing colour.
    for (int i = 0; i < 6; ++i)
        redShots.push_back(grabber->grabScreen());
    probe.setColour(Qt::blue);
    // The probe repaints asynchronously, so blue must reach the screen before the next shots are
    // taken.
    ASSERT_TRUE(waitFor([&] {
        const QImage i = grabber->grab(at);
        return countColour(i, i.rect(), Qt::blue) == at.width() * at.height();
    }));
    std::vector<QImage> blueShots;
    for (int i = 0; i < 6; ++i)
        blueShots.push_back(grabber->grabScreen());
    const QImage lastBlue = grabber->grabScreen();

    // Destroying the grabber before the checks proves the images hold no pointer into its memory
    // or its shared segment.
    grabber.reset();
    const int area = at.width() * at.height();
    for (const QImage& shot : redShots)
        EXPECT_EQ(countColour(shot, at, Qt::red), area);
    for (const QImage& shot : blueShots)
        EXPECT_EQ(countColour(shot, at, Qt::blue), area);
    EXPECT_EQ(countColour(lastBlue, at, Qt::blue), area);

    // Writing into a kept image is the image's own business.
    QImage writable = blueShots.front();
    // fill detaches the copy, so the image it was copied from must keep its blue.
    writable.fill(Qt::green);
    EXPECT_EQ(countColour(blueShots.front(), at, Qt::blue), area);
}

// Bool() supplies false and true, and shmName turns them into GetImage and SharedMemory in the
// test names.
INSTANTIATE_TEST_SUITE_P(BothPaths, GrabberTest, ::testing::Bool(), shmName);

TEST(PlatformChoice, GrabberFollowsThePlatform) {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    // Only the xcb platform gets a real grabber; anywhere else grabScreen must give a null image.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_FALSE(grabber.screenSize().isEmpty());
        EXPECT_EQ(grabber.grabScreen().size(), grabber.screenSize());
    } else {
        EXPECT_TRUE(grabber.grabScreen().isNull());
    }
}

TEST(PrimaryMonitor, WholeScreenIsThePrimaryMonitorsOwnRectangle) {
    using platform::MonitorInfo;
    const QSize root(1920, 1080);
    struct Case {
        const char* name;
        QList<MonitorInfo> monitors;
        QRect expected;
    };
    // Worked cases: an empty list means the whole root; a primary at 1700,900 of size 400x400 is
    // clipped to the 1920x1080 root, giving 220x180; with none marked primary the first wins; a
    // primary wholly outside the root is passed over for the next monitor.
    const Case cases[] = {
        {"no monitor named", {}, QRect(0, 0, 1920, 1080)},
        {"one monitor", {{QRect(0, 0, 1920, 1080), true}}, QRect(0, 0, 1920, 1080)},
        {"primary on the right",
         {{QRect(0, 0, 1120, 1080), false}, {QRect(1120, 0, 800, 600), true}},
         QRect(1120, 0, 800, 600)},
        {"primary below",
         {{QRect(0, 0, 960, 540), false}, {QRect(0, 540, 960, 540), true}},
         QRect(0, 540, 960, 540)},
        {"none marked primary: the first",
         {{QRect(960, 0, 960, 1080), false}, {QRect(0, 0, 960, 1080), false}},
         QRect(960, 0, 960, 1080)},
        {"partly outside the root", {{QRect(1700, 900, 400, 400), true}}, QRect(1700, 900, 220, 180)},
        {"primary wholly outside: the next",
         {{QRect(3000, 0, 100, 100), true}, {QRect(0, 0, 50, 50), false}},
         QRect(0, 0, 50, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::primaryMonitorRect(c.monitors, root), c.expected) << c.name;
}

// A second monitor added to the test display, the primary one shifted away from the root's corner.
TEST(PrimaryMonitor, DesktopGrabReadsTheShiftedPrimaryMonitor) {
    REQUIRE_X11();
    const auto xrandr = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xrandr"), args);
    };
    // The xrandr geometry gives width/millimetres x height/millimetres +x+y, so this monitor is
    // 800x600 at 1120,40, right of and below the root's corner.
    if (xrandr({"--setmonitor", "*pixora-right", "800/200x600/150+1120+40", "none"}) != 0)
        GTEST_SKIP() << "the server takes no extra monitors";
    // Its destructor removes the monitor even when an ASSERT ends the test early, so the display
    // is left as it was for later tests.
    struct Remove {
        std::function<int(const QStringList&)> run;
        ~Remove() { run({"--delmonitor", "pixora-right"}); }
    } remove{xrandr};
    platform::X11ScreenGrabber grabber;
    EXPECT_EQ(grabber.screenRect(), QRect(1120, 40, 800, 600));
    EXPECT_EQ(grabber.screenSize(), QSize(800, 600));
    const QRect at(1200, 100, 400, 300);
    ProbeWindow probe(at);
    probe.show();
    ASSERT_TRUE(waitFor([&] { return showsPattern(grabber.grab(at)); }));
    const QImage whole = grabber.grabScreen();
    ASSERT_EQ(whole.size(), QSize(800, 600));
    // The probe at 1200,100 sits at 80,60 inside the monitor, so that region of the whole-monitor
    // grab must equal a direct grab of the probe.
    EXPECT_EQ(whole.copy(at.translated(-1120, -40)), grabber.grab(at)) << "the primary monitor's own pixels";
}

} // namespace
