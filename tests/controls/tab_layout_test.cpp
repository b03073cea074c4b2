#include "controls/TabLayout.h"

#include <gtest/gtest.h>

using namespace controls;

TEST(TabLayout, OneRowKeepsNaturalLengths) {
    const TabStripLayout l = layoutTabStrip({50, 60, 70}, 20, 400, 0, true, TabSide::Top);
    EXPECT_EQ(l.rowCount, 1);
    EXPECT_EQ(l.thickness, 20 + kTabLift);
    EXPECT_EQ(l.rects, (QList<QRect>{{2, 2, 50, 20}, {52, 2, 60, 20}, {112, 2, 70, 20}}));
}

TEST(TabLayout, SeveralRowsSpreadOverTheStripAndTheCurrentRowTouchesThePage) {
    // Usable length 196: rows {0,1} (80+80) and {2,3} (80+80).
    const QList<int> extents{80, 80, 80, 80};
    TabStripLayout l = layoutTabStrip(extents, 20, 200, 0, true, TabSide::Top);
    ASSERT_EQ(l.rowCount, 2);
    EXPECT_EQ(l.thickness, 42);
    EXPECT_EQ(l.rowOf, (QList<int>{0, 0, 1, 1}));
    // Row 0 holds the current tab and sits next to the page (lowest); each row is spread to 196.
    EXPECT_EQ(l.rects[0], QRect(2, 22, 98, 20));
    EXPECT_EQ(l.rects[1], QRect(100, 22, 98, 20));
    EXPECT_EQ(l.rects[2], QRect(2, 2, 98, 20));

    // With tab 3 current its row turns to the page side.
    l = layoutTabStrip(extents, 20, 200, 3, true, TabSide::Top);
    EXPECT_EQ(l.rects[3].top(), 22);
    EXPECT_EQ(l.rects[0].top(), 2);

    // At the bottom the page is above: the current row comes first.
    l = layoutTabStrip(extents, 20, 200, 3, true, TabSide::Bottom);
    EXPECT_EQ(l.rects[3].top(), 0);
    EXPECT_EQ(l.rects[0].top(), 20);
}

TEST(TabLayout, TabsOnTheRightRunDownwardsInColumns) {
    const TabStripLayout l = layoutTabStrip({60, 60, 60}, 18, 130, 2, true, TabSide::Right);
    ASSERT_EQ(l.rowCount, 2);
    EXPECT_EQ(l.thickness, 38);
    // Tab 2 is current: its column lies against the page, on the left.
    EXPECT_EQ(l.rects[2], QRect(0, 2, 18, 126));
    EXPECT_EQ(l.rects[0], QRect(18, 2, 18, 63));
    EXPECT_EQ(l.rects[1], QRect(18, 65, 18, 63));
}

TEST(TabLayout, SingleRowNarrowsTabsThatDoNotFit) {
    const TabStripLayout l = layoutTabStrip({100, 100, 200}, 20, 204, 0, false, TabSide::Top);
    EXPECT_EQ(l.rowCount, 1);
    EXPECT_EQ(l.rects[0], QRect(2, 2, 50, 20));
    EXPECT_EQ(l.rects[1], QRect(52, 2, 50, 20));
    EXPECT_EQ(l.rects[2], QRect(102, 2, 100, 20));
}

TEST(TabLayout, ATabLongerThanTheStripGetsARowOfItsOwn) {
    const TabStripLayout l = layoutTabStrip({30, 500, 30}, 20, 100, 0, true, TabSide::Top);
    EXPECT_EQ(l.rowCount, 3);
    EXPECT_EQ(l.rowOf, (QList<int>{0, 1, 2}));
    EXPECT_EQ(l.rects[1].width(), 500); // never squeezed below its length in several rows
    EXPECT_TRUE(layoutTabStrip({}, 20, 100, -1, true, TabSide::Top).rects.isEmpty());
}
