// The image control's stretched painting and its band overlay.
#include "WorkspaceFixture.h"
#include "workspace/ZoomMath.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using workspace::ImageView;
using workspace::Picture;

namespace {

// What the control must show at control pixel (x, y).
QRgb expectedAt(const QImage& picture, QSize control, int x, int y) {
    // Each axis is mapped on its own through pictureCoordinate, using the control's and the
    // picture's extent on that axis, so the expectation uses the same rounding that the view's
    // painting is checked against.
    return picture.pixel(workspace::pictureCoordinate(x, control.width(), picture.width()),
                         workspace::pictureCoordinate(y, control.height(), picture.height()));
}

// Renders `region` of the control into an image of the control's size, the region's corner at (0, 0).
QImage renderRegion(ImageView& view, const QRegion& region) {
    // The image has the control's full size, so a region taken from anywhere in the control fits
    // once it is moved to the corner.
    QImage target(view.size(), QImage::Format_RGB32);
    // Magenta marks every pixel the render leaves alone, which lets a test tell painted from
    // unpainted pixels.
    target.fill(Qt::magenta);
    // The zero target offset puts the region's top-left at (0, 0). The empty flags draw neither
    // the background nor any children, so only the view's own painting lands here.
    view.render(&target, QPoint(), region, QWidget::RenderFlags());
    return target;
}

} // namespace

// The parameter is the zoom percentage passed to zoomedSize.
class StretchedPaint : public ::testing::TestWithParam<int> {};

TEST_P(StretchedPaint, EveryPixelShowsThePictureUnderIt) {
    const QImage picture = patternImage({397, 261});
    ImageView view;
    view.setPicture(Picture::fromBitmap(picture));
    view.resize(workspace::zoomedSize(picture.size(), GetParam()));
    // A part of the control, as a scroll box exposes it.
    const QRect part = QRect(QPoint(view.width() / 3, view.height() / 4), view.size() / 2);
    const QImage shown = renderRegion(view, part);
    // ASSERT_EQ stops at the first wrong pixel instead of reporting thousands of them.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ASSERT_EQ(shown.pixel(x - part.left(), y - part.top()), expectedAt(picture, view.size(), x, y))
                << "at (" << x << "," << y << ") zoom " << GetParam();
    // In the rendered image, (part.width(), part.height()) lies just past the part's bottom-right
    // pixel, so it must still hold the magenta fill.
    EXPECT_EQ(QColor(shown.pixel(part.width(), part.height())), QColor(Qt::magenta))
        << "nothing outside the exposed part is painted";
}

INSTANTIATE_TEST_SUITE_P(Zooms, StretchedPaint, ::testing::Values(1, 37, 100, 150, 333, 500));

TEST(StretchedPaintOther, PixmapTargetShowsTheSamePixels) {
    // Targets that are not plain images (pixmaps, printers) go through the painter's own stretch.
    const QImage picture = patternImage({40, 30});
    ImageView view;
    view.setPicture(Picture::fromBitmap(picture));
    view.resize(120, 90);
    // grab() paints into a pixmap rather than a QImage.
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(120, 90));
    int same = 0;
    // Steps of 3 starting at 1 give 40 columns (1 to 118) and 30 rows (1 to 88), hence 30 * 40
    // samples. The mask ignores alpha, which the pixmap may carry.
    for (int y = 1; y < 90; y += 3)
        for (int x = 1; x < 120; x += 3)
            same += (shown.pixel(x, y) & 0xffffff) == (expectedAt(picture, view.size(), x, y) & 0xffffff);
    EXPECT_EQ(same, 30 * 40);
}

TEST(PointerToPicture, ConversionFollowsTheZoomBothWays) {
    ImageView view;
    view.setPicture(Picture::fromBitmap(solid(200, 100)));
    view.resize(400, 200); // 200 %
    // At 200 % each picture pixel covers two control pixels, so control 20 and control 21.9 both
    // fall on picture pixel 10 (fractions are dropped).
    EXPECT_EQ(view.pictureCoordinates({20.0, 20.0}), QPoint(10, 10));
    EXPECT_EQ(view.pictureCoordinates({21.9, 21.0}), QPoint(10, 10));
    // Negative positions round down rather than toward zero: -1.0 / 2 gives -1 and -3.0 / 2 gives
    // -2.
    EXPECT_EQ(view.pictureCoordinates({-1.0, -3.0}), QPoint(-1, -2)) << "outside the control during a drag";
    EXPECT_EQ(view.pictureCoordinates({440.0, 0.0}), QPoint(220, 0));
    view.resize(100, 50); // 50 %
    EXPECT_EQ(view.pictureCoordinates({33.0, 7.0}), QPoint(66, 14));
    // With a 400-wide control over a 200-wide picture, mapping to the control and back returns
    // every value, including negatives and values past the picture's edge.
    for (int c : {-7, 0, 1, 99, 199, 250})
        EXPECT_EQ(workspace::pictureCoordinate(workspace::controlCoordinate(c, 400, 200), 400, 200), c);
}

TEST(BandOverlay, InvertsItsOutlineOnScreenOnlyAndGoesAway) {
    const QImage picture = solid(60, 40, QColor(10, 20, 30));
    ImageView view;
    view.setPicture(Picture::fromBitmap(picture));
    view.resize(120, 80);            // 200 %
    view.setBand({30, 20}, {10, 5}); // corners in any order
    EXPECT_EQ(view.band(), QRect(QPoint(10, 5), QPoint(30, 20)));
    const QImage shown = renderRegion(view, view.rect());
    // Inverted is 255 minus each channel of (10, 20, 30).
    const QRgb inverted = qRgb(245, 235, 225), plain = qRgb(10, 20, 30);
    // The outline runs through the first control pixels of picture columns 10 and 30, rows 5 and 20.
    EXPECT_EQ(shown.pixel(20, 10) & 0xffffff, inverted & 0xffffff);
    // (60, 40) is the bottom-right corner: picture column 30 and row 20, doubled.
    EXPECT_EQ(shown.pixel(60, 40) & 0xffffff, inverted & 0xffffff);
    EXPECT_EQ(shown.pixel(40, 10) & 0xffffff, inverted & 0xffffff);
    EXPECT_EQ(shown.pixel(20, 25) & 0xffffff, inverted & 0xffffff);
    EXPECT_EQ(shown.pixel(60, 25) & 0xffffff, inverted & 0xffffff);
    EXPECT_EQ(shown.pixel(21, 11) & 0xffffff, plain & 0xffffff) << "inside stays as it is";
    // (61, 40) is the second control pixel of column 30, which the one-pixel outline leaves alone.
    EXPECT_EQ(shown.pixel(61, 40) & 0xffffff, plain & 0xffffff);
    int invertedCount = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            invertedCount += (shown.pixel(x, y) & 0xffffff) == (inverted & 0xffffff);
    // The top and bottom rows span x 20..60, which is 41 pixels each. The sides span y 10..40
    // minus the two corners already counted, which is 29 each. If a corner were inverted twice, it
    // would flip back to plain and be missed.
    EXPECT_EQ(invertedCount, 2 * 41 + 2 * 29) << "each outline pixel inverted once, corners included";
    EXPECT_EQ(view.picture().image(), picture) << "the picture's pixels never hold the band";

    view.clearBand();
    EXPECT_FALSE(view.bandShown());
    const QImage clean = renderRegion(view, view.rect());
    EXPECT_EQ(clean.pixel(20, 10) & 0xffffff, plain & 0xffffff);
}

TEST(BandOverlay, RepaintsOnlyAlongTheOutline) {
    // A moving band must not repaint the whole (possibly huge, zoomed) control.
    class Counting : public ImageView {
    public:
        QRegion painted;

    protected:
        // The regions are unioned, so a strip repainted twice counts once in the area sum.
        void paintEvent(QPaintEvent* e) override {
            painted += e->region();
            ImageView::paintEvent(e);
        }
    };
    QScrollArea box;
    auto* view = new Counting;
    view->setPicture(Picture::fromBitmap(solid(1000, 1000)));
    view->resize(1000, 1000);
    box.setWidget(view);
    box.resize(800, 600);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The first exposure paints the whole visible viewport. That paint is waited for and then
    // discarded, so only the band's repaints are measured.
    QTRY_VERIFY(!view->painted.isEmpty());
    view->painted = QRegion();
    view->setBand({100, 100}, {300, 200});
    view->setBand({100, 100}, {310, 220});
    // Repaints arrive asynchronously through the event loop, so this waits for them.
    QTRY_VERIFY(!view->painted.isEmpty());
    qint64 area = 0;
    for (const QRect& r : view->painted)
        area += qint64(r.width()) * r.height();
    // A full repaint of the 800x600 box would be about 480000 pixels.
    EXPECT_LT(area, 60000) << "only strips along old and new outlines";
}
