/*
 * Checks the arithmetic behind the gradient controls with plain values and hand-worked
 * expectations, so no window is needed. It covers rounded division, per-channel colour steps, and
 * the stripes, shrinking rectangles and ellipses that cover a panel. It also covers the colour
 * table, band edges and band order of the gradient strip, image margins and tiles, text placement
 * and effect strokes. Last come the hit zones and drag geometry a strip uses when it is moved or
 * sized. Halves round away from zero, as the first test pins down, and several later expectations
 * are worked with that rounding.
 */
#include "controls/GradientMath.h"

#include <gtest/gtest.h>

using namespace controls;

// Exact halves go away from zero in both signs (2.5 -> 3, -2.5 -> -3), other fractions go to the
// nearest integer (5/3 = 1.67 -> 2, -4/3 = -1.33 -> -1), and a zero numerator gives 0.
TEST(GradientMath, RoundDivRoundsHalvesAwayFromZero) {
    struct Case {
        long long num, den;
        int expected;
    };
    const Case cases[] = {{5, 2, 3}, {-5, 2, -3}, {4, 3, 1}, {-4, 3, -1},
                          {5, 3, 2}, {-5, 3, -2}, {0, 7, 0}, {14, 7, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(roundDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

// Each expected value equals begin + (end - begin) * k / n rounded as roundDiv does. 255 -> 0 at
// step 1 of 2 is 255 - 127.5, which rounds to 255 - 128 = 127, while 0 -> 255 at the same step
// gives 128, so the two directions are not mirror images. Equal ends stay put at any step.
TEST(GradientMath, StepKOfNRoundsEachChannelToNearest) {
    struct Case {
        int begin, end, k, n, expected;
    };
    const Case cases[] = {
        {0, 255, 0, 255, 0},      {0, 255, 255, 255, 255}, {0, 255, 1, 2, 128},     {255, 0, 1, 2, 127},
        {0, 128, 1, 3, 43},       {128, 0, 1, 3, 85},      {0, 1, 1, 2, 1},         {1, 0, 1, 2, 0},
        {172, 172, 77, 155, 172}, {0, 128, 100, 255, 50},  {0, 255, 128, 255, 128}, {40, 40, 0, 0, 40},
        {10, 200, 3, 0, 10}, // a gradient of no steps stays at its begin colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepChannel(c.begin, c.end, c.k, c.n), c.expected)
            << c.begin << "->" << c.end << " step " << c.k << " of " << c.n;

    // Channels step independently: blue goes 128 -> 0 and lands on 64 half way, while the
    // unchanged red and green stay as they are.
    EXPECT_EQ(stepColor(QColor(0, 128, 128), QColor(0, 128, 0), 1, 2), QColor(0, 128, 64));
    EXPECT_EQ(stepColor(QColor(10, 20, 30), QColor(20, 40, 60), 1, 2), QColor(15, 30, 45));
}

TEST(GradientMath, StripesTileTheWholePanelWithoutGapsOrOverlap) {
    // Some sizes have fewer pixels along the stripe axis than there are stripes (a height of 3, a
    // 1 x 1 panel), so some stripes must come out empty while the rest still abut.
    for (const QSize size : {QSize(100, 10), QSize(256, 3), QSize(300, 7), QSize(1000, 1), QSize(1, 1)}) {
        for (TGradientStyle style : {gsHorizontal, gsVertical}) {
            const int extent = style == gsHorizontal ? size.width() : size.height();
            int next = 0;
            int nonEmpty = 0;
            // next holds the end of the previous stripe, so each stripe must start exactly there.
            // The final end must equal the whole extent, and exactly min(extent, kStripeCount)
            // stripes may have any length.
            for (int k = 0; k < kStripeCount; ++k) {
                const QRect r = stripeRect(style, size, k);
                const int from = style == gsHorizontal ? r.left() : r.top();
                const int length = style == gsHorizontal ? r.width() : r.height();
                EXPECT_EQ(from, next) << "stripe " << k;
                EXPECT_GE(length, 0);
                next = from + length;
                nonEmpty += length > 0;
            }
            EXPECT_EQ(next, extent);
            EXPECT_EQ(nonEmpty, std::min(extent, kStripeCount)) << size.width() << "x" << size.height();
        }
    }
    // Stripe edges are rounded, not truncated: 300 * 1 / 256 = 1.17 -> 1, 300 * 3 / 256 = 3.52 -> 4.
    EXPECT_EQ(stripeRect(gsHorizontal, QSize(300, 5), 2), QRect(2, 0, 2, 5));
}

TEST(GradientMath, RectanglesShrinkFromTheWholePanelToTheCentre) {
    const QSize panel(274, 102);
    EXPECT_EQ(rectangleStep(panel, 0), QRect(0, 0, 274, 102));
    // 1 * 274 / 510 = 0.54 -> 1; 1 * 102 / 510 = 0.2 -> 0.
    EXPECT_EQ(rectangleStep(panel, 1), QRect(1, 0, 272, 102));
    // On a 510 x 510 panel each step insets every side by one pixel, so step 10 leaves 490 x 490
    // at (10, 10).
    EXPECT_EQ(rectangleStep(QSize(510, 510), 10), QRect(10, 10, 490, 490));
    // The last step collapses to a point at the panel centre, 274 / 2 = 137 and 102 / 2 = 51.
    const QRect last = rectangleStep(panel, kRectangleCount - 1);
    EXPECT_EQ(last.width(), 0);
    EXPECT_EQ(last.height(), 0);
    EXPECT_EQ(last.topLeft(), QPoint(137, 51));
    // Each step must stay inside its predecessor along x, so the rectangles nest from the whole
    // panel inwards.
    for (int k = 1; k < kRectangleCount; ++k) {
        const QRect outer = rectangleStep(panel, k - 1), inner = rectangleStep(panel, k);
        EXPECT_GE(inner.left(), outer.left());
        EXPECT_LE(inner.left() + inner.width(), outer.left() + outer.width());
    }
}

TEST(GradientMath, EllipsesStartAQuarterOutsideAndEndAtTheCentre) {
    // Step 0 reaches a quarter of the size beyond each side: a 400 x 200 panel gives 100 and 50
    // outside, 600 x 300 in total.
    EXPECT_EQ(ellipseStep(QSize(400, 200), 0), QRectF(-100, -50, 600, 300));
    // Each side moves by 300 / 155 (x) and 150 / 155 (y) per step.
    const QRectF second = ellipseStep(QSize(400, 200), 1);
    EXPECT_DOUBLE_EQ(second.left(), -100 + 300.0 / 155);
    EXPECT_DOUBLE_EQ(second.bottom(), 250 - 150.0 / 155);
    const QRectF last = ellipseStep(QSize(400, 200), kEllipseCount - 1);
    // Tolerances are needed here because the steps accumulate fractions like 300 / 155 rather than
    // whole pixels.
    EXPECT_NEAR(last.width(), 0, 1e-9);
    EXPECT_NEAR(last.height(), 0, 1e-9);
    EXPECT_NEAR(last.center().x(), 200, 1e-9);
    EXPECT_NEAR(last.center().y(), 100, 1e-9);
    // Geometry stays fractional: a 1 x 1 panel starts at -0.25 with size 1.5, which a rounded
    // rectangle could not hold.
    EXPECT_EQ(ellipseStep(QSize(1, 1), 0), QRectF(-0.25, -0.25, 1.5, 1.5));
}

// The expectations fit step k of 100 from begin to end, so the last entry, 99, is still one step
// short of the end colour: 254, not 255.
TEST(GradientMath, GradPanTableRunsFromFirstColourAndStopsOneStepShort) {
    const GradPanColorTable table = gradPanColorTable(QColor(255, 255, 128), QColor(255, 255, 255));
    EXPECT_EQ(table[0], QColor(255, 255, 128));
    EXPECT_EQ(table[50], QColor(255, 255, 192)); // 128 + 63.5 -> 192
    EXPECT_EQ(table[99], QColor(255, 255, 254)); // 128 + 125.73 -> 254
    const GradPanColorTable down = gradPanColorTable(QColor(238, 255, 255), QColor(128, 255, 255));
    EXPECT_EQ(down[0], QColor(238, 255, 255));
    EXPECT_EQ(down[5], QColor(232, 255, 255)); // 238 + round(-5.5) = 238 - 6
}

TEST(GradientMath, GradPanBandsOfANineteenPixelStrip) {
    // Row y belongs to the band its top edge falls in: row 0 to band 0, row 18 to band 94.
    EXPECT_EQ(gradPanBandEdge(0, 19), 0);
    EXPECT_EQ(gradPanBandEdge(1, 19), 1);
    EXPECT_EQ(gradPanBandEdge(5, 19), 1);
    EXPECT_EQ(gradPanBandEdge(6, 19), 2);
    EXPECT_EQ(gradPanBandEdge(94, 19), 18);
    EXPECT_EQ(gradPanBandEdge(95, 19), 19);
    EXPECT_EQ(gradPanBandEdge(100, 19), 19);
    // A band is non-empty when its edge moves past the previous one; a 19-row strip must get
    // exactly 19 such bands, one per row.
    int nonEmpty = 0;
    for (int i = 0; i < kGradPanBands; ++i)
        nonEmpty += gradPanBandEdge(i + 1, 19) > gradPanBandEdge(i, 19);
    EXPECT_EQ(nonEmpty, 19);
    // A 100-row strip maps band to row one to one, and a zero height puts every edge at 0.
    EXPECT_EQ(gradPanBandEdge(37, 100), 37);
    EXPECT_EQ(gradPanBandEdge(37, 0), 0);
}

TEST(GradientMath, BandPlansAndInOutOrder) {
    struct Case {
        TBackGroundEffect effect;
        bool alongY, reversed, inOut;
    };
    // Up and Down run along y, Left and Right along x. Down, Right and the Out variants are
    // reversed, and only the In and Out effects fill in the in/out order.
    const Case cases[] = {
        {bdUp, true, false, false},     {bdDown, true, true, false},    {bdLeft, false, false, false},
        {bdRight, false, true, false},  {bdHorzIn, true, false, true},  {bdHorzOut, true, true, true},
        {bdVertIn, false, false, true}, {bdVertOut, false, true, true},
    };
    for (const Case& c : cases) {
        const auto plan = bandPlan(c.effect);
        ASSERT_TRUE(plan.has_value()) << c.effect;
        EXPECT_EQ(plan->alongY, c.alongY) << c.effect;
        EXPECT_EQ(plan->reversed, c.reversed) << c.effect;
        EXPECT_EQ(plan->inOut, c.inOut) << c.effect;
    }
    // Flat and image backgrounds have no band plan at all, so the optional is empty.
    EXPECT_FALSE(bandPlan(bdFlat));
    EXPECT_FALSE(bandPlan(bdStretchImage));
    EXPECT_FALSE(bandPlan(bdTileImage));

    // In the in/out order the bands before the middle take odd entries 1, 3, ... 99 and the rest
    // take even entries 98, 96, ... 0. Without that order, a band is its own entry.
    const std::pair<int, int> inOut[] = {{0, 1}, {1, 3}, {49, 99}, {50, 98}, {51, 96}, {99, 0}};
    for (auto [band, entry] : inOut)
        EXPECT_EQ(bandEntry(true, band), entry) << band;
    EXPECT_EQ(bandEntry(false, 42), 42);
}

TEST(GradientMath, ImageEffectGeometry) {
    EXPECT_EQ(imageMargin(false, 2, 3), 0);
    EXPECT_EQ(imageMargin(true, 2, 3), 7);
    // The stretch target stops one pixel short on the right and bottom (100 x 20 gives 99 x 19). A
    // margin of 3 also comes off each side: 100 - 6 - 1 = 93.
    EXPECT_EQ(stretchTarget(QSize(100, 20), 0), QRect(0, 0, 99, 19));
    EXPECT_EQ(stretchTarget(QSize(100, 20), 3), QRect(3, 3, 93, 13));

    // Tiles include partial ones at the far edges. A 120 x 60 panel holds columns at 0, 50 and 100
    // and rows at 0 and 50, listed row by row.
    const QList<QPoint> tiles = tileOrigins(QSize(120, 60), QSize(50, 50), 0);
    EXPECT_EQ(tiles, (QList<QPoint>{{0, 0}, {50, 0}, {100, 0}, {0, 50}, {50, 50}, {100, 50}}));
    // (104 - 4) / 50 + 1 = 3 columns, (54 - 4) / 50 + 1 = 2 rows, starting at the margin.
    const QList<QPoint> inset = tileOrigins(QSize(104, 54), QSize(50, 50), 2);
    EXPECT_EQ(inset.size(), 6);
    EXPECT_EQ(inset.first(), QPoint(2, 2));
    EXPECT_EQ(inset.last(), QPoint(102, 52));
    // A tile of zero width yields no origins at all.
    EXPECT_TRUE(tileOrigins(QSize(10, 10), QSize(0, 5), 0).isEmpty());
}

TEST(GradientMath, TextPositionTable) {
    // width 200, height 40, e = 3, t = 14
    struct Case {
        TTextRotation rotation;
        TAlignment alignment;
        TVertAlign vert;
        TextPlacement expected;
    };
    using A = TextAnchor;
    // Centring halves the free space: x = 200 / 2 = 100, and vlCenter gives y = (40 - 14) / 2 =
    // 13. Left and right justification sit at 5 and 195, and turning the text up or down changes
    // which end the anchor names.
    const Case cases[] = {
        {trNone, taLeftJustify, vlTop, {5, 5, A::Start}},
        {trNone, taRightJustify, vlCenter, {195, 13, A::End}},
        {trNone, taCenter, VlBottom, {100, 22, A::Centre}},
        {TrUp, taLeftJustify, vlTop, {5, 5, A::End}},
        {TrUp, taRightJustify, vlCenter, {182, 13, A::Centre}},
        {TrUp, taCenter, VlBottom, {93, 36, A::Start}},
        {TrDown, taLeftJustify, vlTop, {18, 4, A::Start}},
        {TrDown, taRightJustify, vlCenter, {195, 13, A::Centre}},
        {TrDown, taCenter, VlBottom, {107, 35, A::End}},
    };
    for (const Case& c : cases) {
        const TextPlacement p = gradPanTextPosition(c.rotation, c.alignment, c.vert, 200, 40, 3, 14);
        EXPECT_EQ(p, c.expected) << c.rotation << "/" << c.alignment << "/" << c.vert << " gave " << p.x
                                 << "," << p.y << " anchor " << int(p.anchor);
    }
    // Odd sizes halve by integer division.
    EXPECT_EQ(gradPanTextPosition(trNone, taCenter, vlCenter, 201, 19, 1, 13),
              (TextPlacement{100, 3, A::Centre}));
}

// Each list ends with the text stroke at offset (0, 0). Raised puts shadow up-left and black
// down-right, and lowered mirrors both.
TEST(GradientMath, TextEffectStrokes) {
    using S = TextStroke;
    EXPECT_EQ(textEffectStrokes(tenone), (QList<S>{{0, 0, S::Text}}));
    EXPECT_EQ(textEffectStrokes(teShadow), (QList<S>{{1, 1, S::Shadow}, {0, 0, S::Text}}));
    EXPECT_EQ(
        textEffectStrokes(teRaised),
        (QList<S>{
            {-1, 0, S::Shadow}, {0, -1, S::Shadow}, {1, 0, S::Black}, {0, 1, S::Black}, {0, 0, S::Text}}));
    EXPECT_EQ(
        textEffectStrokes(teLowered),
        (QList<S>{
            {1, 0, S::Shadow}, {0, 1, S::Shadow}, {-1, 0, S::Black}, {0, -1, S::Black}, {0, 0, S::Text}}));
    const QList<S> embossed = textEffectStrokes(teEmbossed);
    ASSERT_EQ(embossed.size(), 5);
    EXPECT_EQ(embossed.last(), (S{0, 0, S::Text}));
    // For embossed only the kind and the one-pixel offsets are pinned, not their order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(embossed[i].ink, S::Shadow);
        EXPECT_EQ(std::abs(embossed[i].dx) + std::abs(embossed[i].dy), 1);
    }
}

TEST(GradientMath, HitTestTable) {
    // A 100 x 19 strip, edge zone 6.
    using H = GradPanHit;
    struct Case {
        int x, y;
        H expected;
    };
    // In this strip, x 0-5 and y 0-5 are the left and top zones and x 95-99 and y 14-18 the right
    // and bottom ones. Where two zones meet the corner wins, and x 6-94 by y 6-13 is caption.
    const Case cases[] = {
        {0, 0, H::TopLeft},   {5, 5, H::TopLeft},   {5, 14, H::BottomLeft}, {5, 13, H::Left},
        {5, 6, H::Left},      {95, 0, H::TopRight}, {94, 0, H::Top},        {95, 18, H::BottomRight},
        {95, 9, H::Right},    {50, 5, H::Top},      {50, 14, H::Bottom},    {50, 6, H::Caption},
        {50, 13, H::Caption}, {6, 9, H::Caption},   {94, 9, H::Caption},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gradPanHitTest(c.x, c.y, 100, 19, true), c.expected) << c.x << "," << c.y;
    // Left is tested before top and bottom: a strip too low for a caption zone is all edges.
    EXPECT_EQ(gradPanHitTest(3, 3, 100, 5, true), H::TopLeft);
    EXPECT_EQ(gradPanHitTest(50, 3, 100, 5, true), H::Top);
    // With the last argument false, every point of the same table reports Nowhere.
    for (const Case& c : cases)
        EXPECT_EQ(gradPanHitTest(c.x, c.y, 100, 19, false), H::Nowhere);
}

TEST(GradientMath, DragGeometryMovesOrSizes) {
    using H = GradPanHit;
    const QRect start(10, 20, 100, 30);
    const QSize minimum(0, 0);
    // Caption moves the whole rectangle by the delta. An edge moves only its own side: Left with
    // +7 gives x 17 and width 93 while the right edge stays put, and the other axis of the delta
    // is ignored.
    EXPECT_EQ(dragGeometry(start, H::Caption, {5, -3}, minimum), QRect(15, 17, 100, 30));
    EXPECT_EQ(dragGeometry(start, H::Right, {7, 9}, minimum), QRect(10, 20, 107, 30));
    EXPECT_EQ(dragGeometry(start, H::Left, {7, 9}, minimum), QRect(17, 20, 93, 30));
    EXPECT_EQ(dragGeometry(start, H::TopLeft, {-4, -6}, minimum), QRect(6, 14, 104, 36));
    EXPECT_EQ(dragGeometry(start, H::BottomRight, {1, 2}, minimum), QRect(10, 20, 101, 32));
    // Shrinking past zero stops at a height of 1 even with a zero minimum.
    EXPECT_EQ(dragGeometry(start, H::Bottom, {50, -100}, minimum), QRect(10, 20, 100, 1));
    // With a minimum width of 20, the left edge halts 20 pixels short of the fixed right edge: 110
    // - 20 = 90.
    EXPECT_EQ(dragGeometry(start, H::Left, {500, 0}, QSize(20, 5)), QRect(90, 20, 20, 30));
    EXPECT_EQ(dragGeometry(start, H::Nowhere, {5, 5}, minimum), start);
}
