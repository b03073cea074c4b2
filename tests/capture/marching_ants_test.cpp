// The marching frame's pattern and line walk, checked pixel by pixel against the rule that pixel k of
// the frame (k = 1, 2, ...) shows pattern bit (p + k) mod 8, p being the bit number of the phase.
#include "capture/MarchingAnts.h"

#include <gtest/gtest.h>

using namespace capture::ants;

namespace {

QVector<QPoint> walk(QPoint from, QPoint to) {
    QVector<QPoint> points;
    lineDDA(from, to, [&](QPoint p) { points.append(p); });
    return points;
}

int bitNumber(quint8 phase) {
    int n = 0;
    while (phase > 1) {
        phase >>= 1;
        ++n;
    }
    return n;
}

} // namespace

TEST(MarchingAnts, PhaseMovesTwoBitsPerTickAndWraps) {
    const quint8 expected[] = {32, 8, 2, 128, 32, 8, 2, 128};
    quint8 phase = kStartPhase;
    EXPECT_EQ(phase, 128);
    for (quint8 next : expected) {
        phase = nextPhase(phase);
        EXPECT_EQ(phase, next);
    }
}

TEST(MarchingAnts, BitsMoveUpOneAndWrapToOne) {
    const struct { quint8 in, out; } cases[] = {{1, 2}, {2, 4}, {64, 128}, {128, 1}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(nextBits(c.in), c.out) << int(c.in);
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(isRed(quint8(1u << bit)), bit >= 5) << bit;
}

TEST(MarchingAnts, LineWalkLeavesOutTheEndPoint) {
    const struct {
        QPoint from, to;
        QVector<QPoint> points;
    } cases[] = {
        {{3, 5}, {7, 5}, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {{7, 5}, {3, 5}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}}},
        {{2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}}},
        {{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{9, 9}, {9, 9}, {}},
        {{1, 0}, {2, 0}, {{1, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walk(c.from, c.to), c.points)
            << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
}

// Pixel k's colour follows the phase, and the walk goes along the top from the press point, down
// the far side, back along the bottom and up the near side.
TEST(MarchingAnts, FramePixelsFollowThePhaseAndTheWalkOrder) {
    const QPoint start(10, 20), end(14, 23);
    const QVector<QPoint> order = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, // top
                                   {14, 20}, {14, 21}, {14, 22},           // far side, down
                                   {14, 23}, {13, 23}, {12, 23}, {11, 23}, // bottom, back
                                   {10, 23}, {10, 22}, {10, 21}};          // near side, up
    for (quint8 phase : {quint8(128), quint8(32), quint8(8), quint8(2)}) {
        const QVector<AntPixel> pixels = frame(start, end, phase);
        ASSERT_EQ(pixels.size(), order.size());
        for (int i = 0; i < pixels.size(); ++i) {
            const int k = i + 1;
            EXPECT_EQ(pixels[i].pos, order[i]) << "pixel " << k;
            EXPECT_EQ(pixels[i].red, (bitNumber(phase) + k) % 8 >= 5)
                << "phase " << int(phase) << " pixel " << k;
        }
    }
    // Phase 128 from the start: five white, three red, and so on.
    QString dashes;
    for (const AntPixel& p : frame(start, end, 128))
        dashes += p.red ? 'R' : 'w';
    EXPECT_EQ(dashes, "wwwwwRRRwwwwwR");
}

TEST(MarchingAnts, EveryPixelCyclesInFourTicks) {
    const QPoint start(100, 100), end(140, 130);
    QVector<QVector<AntPixel>> ticks;
    quint8 phase = kStartPhase;
    for (int t = 0; t < 5; ++t) {
        ticks.append(frame(start, end, phase));
        phase = nextPhase(phase);
    }
    EXPECT_EQ(ticks[0], ticks[4]);
    // Within a cycle the dashes move two pixels on: what pixel k shows now, pixel k + 2 shows next.
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i + 2 < ticks[t].size(); ++i)
            ASSERT_EQ(ticks[t][i].red, ticks[t + 1][i + 2].red) << "tick " << t << " pixel " << i + 1;
    }
    // Each pixel is red in some of the four ticks and white in others.
    for (int i = 0; i < ticks[0].size(); ++i) {
        int red = 0;
        for (int t = 0; t < 4; ++t)
            red += ticks[t][i].red;
        EXPECT_TRUE(red == 1 || red == 2) << "pixel " << i + 1;
    }
}

TEST(MarchingAnts, FrameCoversItsOutlineWhicheverWayItWasDragged) {
    const struct {
        QPoint start, end;
    } cases[] = {{{10, 20}, {50, 45}},
                 {{50, 45}, {10, 20}},
                 {{50, 20}, {10, 45}},
                 {{10, 20}, {10, 45}},
                 {{10, 20}, {11, 21}}};
    for (const auto& c : cases) {
        QRegion drawn;
        for (const AntPixel& p : frame(c.start, c.end, 128))
            drawn += QRect(p.pos, QSize(1, 1));
        EXPECT_EQ(drawn, outline(c.start, c.end));
        // No pixel twice, apart from a degenerate frame of one line, whose lines run over each other.
        const QRect r = orderedRect(c.start, c.end);
        if (r.width() > 1 && r.height() > 1) {
            EXPECT_EQ(frame(c.start, c.end, 128).size(), 2 * (r.width() - 1) + 2 * (r.height() - 1));
        }
    }
    EXPECT_TRUE(frame({0, 0}, {0, 0}, 128).isEmpty());
    EXPECT_TRUE(outline({0, 0}, {0, 0}).isEmpty());
}

TEST(MarchingAnts, EraseBandRunsFromOneOutsideToOneInside) {
    const QRegion band = eraseBand({300, 250}, {100, 100});
    EXPECT_EQ(band.boundingRect(), QRect(QPoint(99, 99), QPoint(301, 251)));
    EXPECT_TRUE(band.contains(QPoint(99, 175)));   // outside the left line
    EXPECT_TRUE(band.contains(QPoint(101, 175)));  // inside it
    EXPECT_FALSE(band.contains(QPoint(102, 175))); // the inside is left alone
    EXPECT_TRUE(band.contains(QPoint(299, 249)));
    EXPECT_FALSE(band.contains(QPoint(298, 248)));
    EXPECT_TRUE(outline({300, 250}, {100, 100}).subtracted(band).isEmpty());
    // 3 pixels wide all round.
    EXPECT_EQ(qint64(203) * 153 - qint64(197) * 147, [&] {
        qint64 area = 0;
        for (const QRect& r : band)
            area += qint64(r.width()) * r.height();
        return area;
    }());
    // A thin frame has no inside to spare.
    EXPECT_EQ(eraseBand({10, 10}, {13, 40}), QRegion(QRect(QPoint(9, 9), QPoint(14, 41))));
}
