// A desktop scaled by 2 (run with QT_SCALE_FACTOR=2): screen copies are in device pixels, and the area
// overlay, its result, the full-screen view and the pages at 100 % show and take them one to one.
#include "../workspace/WorkspaceFixture.h"
#include "OverlayTestSupport.h"
#include "PatternImage.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureRectForm.h"
#include "platform/Platform.h"
#include "workspace/TFullScreen.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using capture::CaptureResult;
using capture::TCaptureRectForm;

namespace {

// The screen as the overlay is given it: a known picture the size of the real display.
struct KnownScreen : platform::ScreenGrabber {
    QImage screen;
    KnownScreen() {
        const QSize device = platform::screenGrabber().screenSize();
        screen = patternImage(device.isEmpty() ? QSize(640, 480) : device);
    }
    QSize screenSize() override { return screen.size(); }
    QImage grab(const QRect& r) override { return screen.copy(r); }
};

// What the display really shows (device pixels) at `deviceRect`.
QImage onScreen(const QRect& deviceRect) {
    return platform::screenGrabber().grab(deviceRect);
}

// Whether the display shows `picture` pixel for pixel with its corner at `deviceTopLeft`. A window
// may stand at an odd device pixel, which a logical position cannot tell; one pixel either way is
// allowed for where, never for what.
::testing::AssertionResult shownOneToOne(const QImage& picture, QPoint deviceTopLeft) {
    const QImage around = onScreen(QRect(deviceTopLeft - QPoint(1, 1), picture.size() + QSize(2, 2)));
    for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx)
            if (samePixels(around.copy(QRect(QPoint(dx, dy), picture.size())), picture, picture.rect()))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the picture is not on the screen one to one near "
                                         << deviceTopLeft.x() << "," << deviceTopLeft.y();
}

struct ScaledDesktop : ::testing::Test {
    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        xdotool({"mousemove", "5", "5"});
    }
    qreal ratio() const { return qApp->devicePixelRatio(); }
};

void drag(QPoint from, QPoint via, QPoint to) {
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1", "mousemove",
             QString::number(via.x()), QString::number(via.y()), "mousemove", QString::number(to.x()),
             QString::number(to.y()), "mouseup", "1"});
}

} // namespace

TEST_F(ScaledDesktop, AreaOverlayShowsTheScreenOneToOneAndCutsTheDraggedDevicePixels) {
    KnownScreen screen;
    capture::TASGScreenCapture capture{screen, platform::windowSystem()};
    capture.Delay = 0;
    capture.Minimize = false;
    capture.Auto = false;
    capture.selectArea = [&] { return TCaptureRectForm::selectArea(screen); };
    bool coversOneToOne = false;
    whenShown<TCaptureRectForm>([&](TCaptureRectForm* form) {
        settle(200);
        coversOneToOne = onScreen(QRect(QPoint(0, 0), screen.screen.size())) == screen.screen;
        EXPECT_EQ(form->ScreenCopy().size(), screen.screen.size());
        drag({100, 100}, {180, 170}, {300, 250});
    });
    const CaptureResult r = capture.GrabArea();
    EXPECT_TRUE(coversOneToOne) << "the overlay shows the screen copy pixel for pixel";
    ASSERT_TRUE(r.isPicture());
    ASSERT_EQ(r.bitmap.size(), QSize(200, 150));
    EXPECT_TRUE(samePixels(r.bitmap, screen.screen, QRect(100, 100, 200, 150)));
}

TEST_F(ScaledDesktop, FullScreenViewShowsThePictureOneToOneCentred) {
    const QImage picture = patternImage({400, 300});
    workspace::TFullScreen viewer;
    viewer.setPicture(picture);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle(300);
    const QRect at = viewer.Image1->pictureRect();
    EXPECT_EQ(at.size(), picture.size());
    const QPoint origin = viewer.Image1->mapToGlobal(QPoint(0, 0)) * ratio();
    const QSize deviceArea = viewer.Image1->size() * ratio();
    EXPECT_LE(qAbs(at.center().x() - deviceArea.width() / 2), 1) << "centred in device pixels";
    EXPECT_TRUE(shownOneToOne(picture, origin + at.topLeft()));
    viewer.reject();
}

struct ScaledPages : Pages {
    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        window.resize(700, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(ScaledPages, PictureAtHundredPercentIsPaintedOneToOneAndPointedInDevicePixels) {
    const QImage picture = patternImage({300, 200});
    ws.NewImagePage();
    ws.FillImagePage(picture, 0);
    workspace::ImageView* view = ws.ActivePageImage();
    EXPECT_EQ(view->shownSize(), picture.size());
    EXPECT_EQ(view->size(), QSize(150, 100)) << "logical size of 300 x 200 device pixels";
    settle(300);
    const QPoint origin = view->mapToGlobal(QPoint(0, 0)) * 2;
    EXPECT_TRUE(shownOneToOne(picture, origin));
    EXPECT_EQ(view->pictureCoordinates(QPointF(50, 40)), QPoint(100, 80));
    EXPECT_EQ(view->pictureCoordinates(QPointF(50.5, 40.5)), QPoint(101, 81));

    track->setValue(200);
    EXPECT_EQ(view->shownSize(), QSize(600, 400));
    EXPECT_EQ(view->pictureCoordinates(QPointF(50, 40)), QPoint(50, 40));
}
