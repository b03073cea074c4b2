// The selection band, the crop into a new page and the selection's state rules, driven by real mouse
// events on a page's image control.
#include "WorkspaceFixture.h"
#include "workspace/ScreenCursor.h"
#include "workspace/ZoomMath.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using workspace::ImageView;

namespace {

// Fixture on one page showing a 300x200 pattern picture. Every helper sends real QTest mouse
// events to `view`, so tests that switch pages must point `view` at the new control or call QTest
// directly.
struct Selection : Pages {
    // Kept as the source so that crops and the unchanged page can be compared pixel for pixel.
    QImage picture = patternImage({300, 200});
    ImageView* view = nullptr;

    // The window must be exposed before mouse events can reach a laid-out control, and the ASSERT
    // stops the test if it never appears.
    void SetUp() override {
        view = addPage(picture);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(view, button, {}, at);
    }
    void move(QPoint to) { QTest::mouseMove(view, to); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(view, button, {}, at);
    }
    // Passes through the midpoint so the control sees a move with the button held before the final
    // one; from (10,10) to (110,60) it moves via (60,35).
    void drag(QPoint from, QPoint to) {
        press(from);
        move((from + to) / 2);
        move(to);
        release(to);
    }
    // The tests read panel 1 as the picture's size, panel 2 as the pointer position and panel 3 as
    // the drag's extent.
    QString panel(int i) const { return status->panelText(i); }
    // What the control shows on screen (band included).
    QImage shown(ImageView* v) const { return v->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Compares the screen grab with the picture scaled to the control's size, both in RGB32, so
    // any band drawn over the picture makes them differ.
    bool showsPlainPicture(ImageView* v) const {
        return shown(v) == v->picture().image().scaled(v->size()).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

// Press shows the point as "(x,y)" and clears the extent. Once the pointer moves, panel 2 switches
// to the spaced "(x , y)" form and panel 3 shows end minus start: (110-10, 60-10) = (100 , 50).
// The crop opens a new page of exactly those pixels. It then clears the band on the source page
// and resets SelRect, so a second crop has nothing to take.
TEST_F(Selection, DragShowsBandAndTextsThenCropMakesPageOfThosePixels) {
    press({10, 10});
    EXPECT_EQ(panel(2), "(10,10)");
    EXPECT_EQ(panel(3), "");
    EXPECT_TRUE(ws.Selecting);
    EXPECT_EQ(workspace::screenCursor(), Qt::CrossCursor);
    move({110, 60});
    EXPECT_EQ(panel(2), "(110 , 60)");
    EXPECT_EQ(panel(3), "(100 , 50)");
    EXPECT_TRUE(ws.BandShown);
    release({110, 60});
    EXPECT_FALSE(ws.Selecting);
    EXPECT_EQ(workspace::screenCursor(), Qt::ArrowCursor);
    EXPECT_TRUE(view->bandShown());
    EXPECT_FALSE(showsPlainPicture(view)) << "the band is on screen";
    EXPECT_EQ(view->picture().image(), picture) << "but never in the picture";

    ws.EditCrop1Execute();
    ASSERT_EQ(ws.pageCount(), 2);
    // The crop's page becomes the active one, so image() now returns its control and no longer
    // `view`.
    ImageView* crop = image();
    EXPECT_EQ(tabName(1), "Image1");
    EXPECT_EQ(ws.activePage()->PageIcon, 15);
    EXPECT_EQ(crop->AskToSave, 1);
    EXPECT_TRUE(samePixels(crop->picture().image(), picture, QRect(10, 10, 100, 50)));
    EXPECT_EQ(crop->size(), QSize(100, 50));
    EXPECT_EQ(panel(1), "Height: 50 pixels Width: 100 pixels");
    EXPECT_EQ(pct->text(), "100%");
    EXPECT_FALSE(view->bandShown()) << "the source page shows no band afterwards";
    EXPECT_TRUE(showsPlainPicture(view));
    EXPECT_FALSE(ws.BandShown);
    EXPECT_EQ(ws.SelRect, workspace::SelectionRect{});

    ws.EditCrop1Execute();
    EXPECT_EQ(ws.pageCount(), 2) << "a crop right after a crop does nothing";
}

// A drag from bottom-right to top-left gives a negative extent of (-100 , -50). The band is drawn,
// but crop and copy both refuse, and the band state is left as it was.
TEST_F(Selection, ReversedDragShowsBandButNeitherCropsNorCopies) {
    drag({110, 60}, {10, 10});
    EXPECT_EQ(panel(3), "(-100 , -50)");
    EXPECT_TRUE(view->bandShown());
    // The marker shows whether the copy wrote anything to the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("marker"));
    ws.EditCrop1Execute();
    EXPECT_EQ(ws.pageCount(), 1);
    ws.Tbtn05Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "marker") << "nothing reached the clipboard";
    EXPECT_TRUE(ws.BandShown);
    EXPECT_TRUE(view->bandShown()) << "the band stays";
}

// Press and release at one point leave SelRect with equal corners, a zero-size region the crop
// refuses.
TEST_F(Selection, PlainClickLeavesAPointAndNoBand) {
    press({50, 40});
    release({50, 40});
    EXPECT_FALSE(ws.BandShown);
    EXPECT_FALSE(view->bandShown());
    EXPECT_EQ(ws.SelRect, (workspace::SelectionRect{50, 40, 50, 40}));
    ws.EditCrop1Execute();
    EXPECT_EQ(ws.pageCount(), 1);
}

// A right click hides the band and reports its own position, but SelRect keeps the last drag's
// corners, so the crop still takes (10,10)-(110,60).
TEST_F(Selection, RightClickRemovesBandButCropStillTakesTheRegion) {
    drag({10, 10}, {110, 60});
    press({200, 150}, Qt::RightButton);
    release({200, 150}, Qt::RightButton);
    EXPECT_EQ(panel(2), "(200,150)");
    EXPECT_FALSE(ws.BandShown);
    EXPECT_FALSE(view->bandShown());
    EXPECT_TRUE(showsPlainPicture(view));
    EXPECT_EQ(ws.SelRect, (workspace::SelectionRect{10, 10, 110, 60}));
    ws.EditCrop1Execute();
    ASSERT_EQ(ws.pageCount(), 2);
    EXPECT_TRUE(samePixels(image()->picture().image(), picture, QRect(10, 10, 100, 50)));
    EXPECT_TRUE(showsPlainPicture(view));
}

TEST_F(Selection, SelectionBeyondThePictureCropsItsFullSize) {
    drag({250, 150}, {350, 260}); // the control keeps the mouse outside its edges
    EXPECT_EQ(panel(3), "(100 , 110)");
    ws.EditCrop1Execute();
    ASSERT_EQ(ws.pageCount(), 2);
    // The expected region reaches past the 300x200 picture: 250+100 = 350 and 150+110 = 260.
    EXPECT_TRUE(samePixels(image()->picture().image(), picture, QRect(250, 150, 100, 110)));
}

// Each pair of control points lands on picture pixels (10,10) and (110,60) at its zoom. At 200%,
// 221/2 = 110.5 is expected to give 110; at 300%, 332/3 gives about 110.7, also 110.
struct ZoomedDrag {
    int percent;
    QPoint from, to; // control coordinates
};

class SelectionZoomed : public Selection, public ::testing::WithParamInterface<ZoomedDrag> {};

TEST_P(SelectionZoomed, BandFollowsThePointerAndCropTakesWhatItOutlines) {
    const ZoomedDrag c = GetParam();
    track->setValue(c.percent);
    drag(c.from, c.to);
    EXPECT_EQ(panel(2), "(110 , 60)") << "positions are picture pixels";
    EXPECT_EQ(panel(3), "(100 , 50)");
    EXPECT_EQ(view->band(), QRect(QPoint(10, 10), QPoint(110, 60)));
    // The outline's corner sits under the pointer where the drag started.
    const QImage onScreen = shown(view);
    const QRgb under = picture.pixel(10, 10);
    // The band is expected to invert the pixel under it: the low 24 bits are compared so that
    // alpha plays no part.
    EXPECT_EQ(onScreen.pixel(c.from) & 0xffffff, ~under & 0xffffff);
    ws.EditCrop1Execute();
    ASSERT_EQ(ws.pageCount(), 2);
    EXPECT_TRUE(samePixels(image()->picture().image(), picture, QRect(10, 10, 100, 50)));
    // The crop's control is sized at the current zoom, e.g. 100x50 at 200% gives 200x100.
    EXPECT_EQ(image()->size(), workspace::zoomedSize({100, 50}, c.percent)) << "the crop takes the zoom";
    EXPECT_EQ(pct->text(), QStringLiteral("%1%").arg(c.percent));
    EXPECT_EQ(track->toolTip(), QStringLiteral("%1%").arg(c.percent));
}

INSTANTIATE_TEST_SUITE_P(Zooms, SelectionZoomed,
                         ::testing::Values(ZoomedDrag{200, {20, 20}, {221, 121}},
                                           ZoomedDrag{50, {5, 5}, {55, 30}},
                                           ZoomedDrag{300, {30, 30}, {332, 182}}));

// JPEG is lossy, so the crop is compared with the decoded pixels, not the source. The source page
// must still hold the original JPEG bytes afterwards.
TEST_F(Selection, JpegPageShowsTheBandAndCropsItsDecodedPixels) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    const QImage decoded = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    ws.NewImagePage();
    ws.FillActivePage(workspace::Picture::fromJpeg(jpeg, decoded), 5, 0);
    ws.ApplyZoom();
    // Helpers act on `view`, so it is moved to the JPEG page's control before the drag.
    view = image();
    drag({10, 10}, {110, 60});
    EXPECT_EQ(panel(3), "(100 , 50)");
    EXPECT_TRUE(view->bandShown());
    ws.EditCrop1Execute();
    // Three pages: the fixture's, the JPEG page and the crop.
    ASSERT_EQ(ws.pageCount(), 3);
    EXPECT_TRUE(samePixels(image()->picture().image(), decoded, QRect(10, 10, 100, 50)));
    EXPECT_TRUE(view->picture().isJpeg()) << "the JPEG page keeps its picture";
    EXPECT_EQ(view->picture().jpegData(), jpeg);
}

TEST_F(Selection, NewPageOrClosingDropsTheBandWhereItIs) {
    drag({10, 10}, {110, 60});
    addPage(solid(50, 50));
    EXPECT_FALSE(ws.BandShown);
    EXPECT_FALSE(view->bandShown()) << "no band is left behind on the first page";

    // Band on the second page, then the first page chosen: the next press removes it from the second.
    ImageView* second = image();
    // Direct QTest calls are used because the helpers still target the first page's control.
    QTest::mousePress(second, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(second, {20, 25});
    QTest::mouseRelease(second, Qt::LeftButton, {}, {20, 25});
    ASSERT_TRUE(second->bandShown());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(ws.BandShown) << "a page change keeps the selection state";
    // The press on the first page clears the band still left on the second page.
    press({30, 30});
    EXPECT_FALSE(second->bandShown());
    EXPECT_FALSE(ws.BandShown);
    move({60, 60});
    release({60, 60});
    ASSERT_TRUE(view->bandShown());
    // Removing the page that holds the band must also clear the workspace's band flag.
    ws.removeActivePage();
    EXPECT_FALSE(ws.BandShown) << "the band went with its page";
}
