/*
 * Checks zoomedSide against a table: side times percent over 100, rounded half to even and never
 * below 1, including a zero side and 65500 at 500%.
 */
#include "workspace/ZoomMath.h"

#include <gtest/gtest.h>

// One table row: a side in pixels, a zoom percent and the expected zoomed side.
struct ZoomCase {
    int side;
    int percent;
    int expected;
};

class ZoomedSide : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomedSide, RoundsHalfToEvenAndNeverBelowOne) {
    const ZoomCase c = GetParam();
    EXPECT_EQ(workspace::zoomedSide(c.side, c.percent), c.expected) << c.side << " at " << c.percent << "%";
}

// The largest row, 65500 * 500 = 32,750,000, still fits in an int before dividing by 100 to give
// 327500.
INSTANTIATE_TEST_SUITE_P(Table, ZoomedSide,
                         ::testing::Values(ZoomCase{50, 1, 1},      // 0.5 goes to 0, raised to 1
                                           ZoomCase{101, 150, 152}, // 151.5 goes to the even 152
                                           ZoomCase{99, 150, 148},  // 148.5 goes to the even 148
                                           ZoomCase{1024, 500, 5120}, ZoomCase{768, 500, 3840},
                                           ZoomCase{1024, 100, 1024}, ZoomCase{3, 50, 2}, // 1.5 -> 2
                                           ZoomCase{5, 50, 2},                            // 2.5 -> 2
                                           ZoomCase{7, 50, 4},                            // 3.5 -> 4
                                           ZoomCase{333, 33, 110},                        // 109.89 -> 110
                                           ZoomCase{0, 100, 1}, ZoomCase{65500, 500, 327500}));
