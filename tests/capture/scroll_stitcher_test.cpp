/*
 * Checks ScrollStitcher against made-up scrolling views whose right answer is known. A View builds
 * each grab from fixed header and footer noise around a band of tall content at a scroll position,
 * and its reference() is the one picture the stitcher should produce. stitch() drives the stitcher
 * the way a session would: start() with the first grab, then add() after each scroll step until it
 * reports NoMovement. The tests cover exact joins with detection of the fixed bands, masking of
 * parts that change by themselves, the outcomes that refuse a join, the height limit and scrolling
 * backwards.
 */
#include "capture/scroll/ScrollStitcher.h"

#include <QPainter>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using capture::scroll::ScrollStitcher;
using Step = ScrollStitcher::Step;

namespace {

// Deterministic hash of two numbers into an opaque RGB32 pixel with the alpha byte forced to FF:
// the same arguments always give the same colour, so grabs of the same position are identical and
// different rows practically never match.
uint32_t noise(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0xC2B2AE35u;
    h ^= h >> 13;
    return 0xFF000000u | (h & 0xFFFFFFu);
}

// A scrolling view: fixed header and footer around a window onto tall content.
struct View {
    int width = 200;
    int header = 30;
    int footer = 20;
    // Height of the visible content window; a frame is header + band + footer rows, 30 + 150 + 20
    // = 200 by default.
    int band = 150;
    QImage content;

    // Header and footer rows come from noise seeded far from any content row and are the same at
    // every position, so they form the fixed bands; the band copies content rows position to
    // position + band - 1, so position must lie in 0 to lastPosition() and content must be RGB32
    // and `width` pixels wide.
    QImage frame(int position) const {
        QImage f(width, header + band + footer, QImage::Format_RGB32);
        for (int y = 0; y < header; ++y)
            for (int x = 0; x < width; ++x)
                f.setPixel(x, y, noise(100000 + y, x));
        for (int y = 0; y < band; ++y)
            std::memcpy(f.scanLine(header + y), content.constScanLine(position + y), size_t(width) * 4);
        for (int y = 0; y < footer; ++y)
            for (int x = 0; x < width; ++x)
                f.setPixel(x, header + band + y, noise(200000 + y, x));
        return f;
    }
    // Everything at once: header, all content, footer.
    QImage reference() const {
        // With the default bands and 2000 content rows the result is 30 + 2000 + 20 = 2050 rows.
        QImage r(width, header + content.height() + footer, QImage::Format_RGB32);
        const QImage top = frame(0);
        const QImage bottom = frame(content.height() - band);
        for (int y = 0; y < header; ++y)
            std::memcpy(r.scanLine(y), top.constScanLine(y), size_t(width) * 4);
        for (int y = 0; y < content.height(); ++y)
            std::memcpy(r.scanLine(header + y), content.constScanLine(y), size_t(width) * 4);
        for (int y = 0; y < footer; ++y)
            std::memcpy(r.scanLine(header + content.height() + y), bottom.constScanLine(header + band + y),
                        size_t(width) * 4);
        return r;
    }
    // Largest scroll position, for example 2000 - 150 = 1850; stitch() clamps to it.
    int lastPosition() const { return content.height() - band; }
};

// Every row different: noise in 8-pixel cells.
QImage noiseContent(int width, int height) {
    QImage c(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.setPixel(x, y, noise(uint32_t(y), uint32_t(x / 8)));
    return c;
}

// Lines of text-like marks on a plain background with blank rows between them, each line different.
QImage textContent(int width, int height) {
    QImage c(width, height, QImage::Format_RGB32);
    c.fill(0xFFFFFFFFu);
    for (int y = 0; y < height; ++y) {
        // Each 18-row line has 12 rows of marks and 6 white rows; a pixel gets a mark when the
        // noise's low three bits are zero, about one in eight, so runs of identical blank rows
        // make the offset harder to find.
        const int line = y / 18, inLine = y % 18;
        if (inLine >= 12) continue;
        for (int x = 4; x < width - 4; ++x)
            if ((noise(uint32_t(line), uint32_t(x / 3 * 13 + inLine / 3)) & 7) == 0)
                c.setPixel(x, y, 0xFF202020u);
    }
    return c;
}

// Scrolls `view` from the top in the given steps (cycled) to the end, grabbing after each.
QImage stitch(ScrollStitcher& s, const View& view, const std::vector<int>& steps,
              const std::function<QImage(QImage, int)>& alter = {}) {
    // Clamping at lastPosition makes the final add repeat the last frame, which the stitcher must
    // report as NoMovement to end the loop; any result other than Added fails the test and stops.
    // `n` counts every grab from 0, the start grab included, so `alter` can vary frames by grab.
    int position = 0, n = 0;
    auto grab = [&] { return alter ? alter(view.frame(position), n++) : view.frame(position); };
    s.start(grab());
    for (size_t i = 0;; ++i) {
        position = std::min(view.lastPosition(), position + steps[i % steps.size()]);
        const auto r = s.add(grab());
        if (r.step == Step::NoMovement) break;
        EXPECT_EQ(r.step, Step::Added);
        if (r.step != Step::Added) break;
    }
    return s.picture();
}

} // namespace

TEST(ScrollStitcher, JoinsScrolledGrabsIntoTheWholeContentWithFixedBandsOnce) {
    struct Case {
        const char* name;
        int header, footer;
        std::vector<int> steps;
        bool text;
    };
    const Case cases[] = {
        {"even steps", 30, 20, {100}, false},   {"uneven steps", 30, 20, {7, 133, 61, 1, 90, 118, 33}, false},
        {"no fixed bands", 0, 0, {120}, false}, {"text lines with blank rows", 24, 24, {37, 110, 54}, true},
        {"one row a step", 10, 10, {1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        view.header = c.header;
        view.footer = c.footer;
        // The one-row case uses only 300 content rows to keep its 150 adds short.
        view.content = c.text ? textContent(view.width, 1500)
                              : noiseContent(view.width, c.steps.front() == 1 ? 300 : 2000);
        ScrollStitcher s;
        const QImage picture = stitch(s, view, c.steps);
        EXPECT_EQ(picture, view.reference());
        // The detected fixed bands must equal the view's header and footer, zero included.
        EXPECT_EQ(s.fixedTop(), c.header);
        EXPECT_EQ(s.fixedBottom(), c.footer);
    }
}

TEST(ScrollStitcher, ChangingPartsAreMaskedAndNeverBreakTheMatch) {
    View view;
    view.width = 400;
    view.content = noiseContent(view.width, 1200);
    const QRect clock(150, 5, 30, 16); // in the header, changes every grab
    const QRect caret(40, 0, 2, 14);   // in the content, moves with it and blinks
    auto alter = [&](QImage f, int n) {
        QPainter p(&f);
        p.fillRect(clock, QColor::fromRgb(noise(uint32_t(n), 7)));
        if (n % 2) p.fillRect(caret.translated(0, view.header + 60), Qt::black);
        return f;
    };
    ScrollStitcher s;
    // What the session does before scrolling: grabs without scrolling show what changes by itself.
    ASSERT_TRUE(s.maskChangesBetween(alter(view.frame(0), 0), alter(view.frame(0), 1)));
    const QImage picture = stitch(s, view, {90, 45}, alter);
    const QImage reference = view.reference();
    ASSERT_EQ(picture.size(), reference.size());
    // The mask works per column: every pixel of an unmasked column must match the reference, and
    // the clock and caret cover only 32 columns, well under the 80 allowed.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!s.mask().isMasked(x)) {
                ASSERT_EQ(picture.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
            }
    EXPECT_LT(s.mask().maskedCount(), 80);

    // A change over most of the width is a repaint, not a changing part.
    ScrollStitcher other;
    // Frames 50 rows apart differ across the whole width, which must be refused with nothing
    // masked.
    EXPECT_FALSE(other.maskChangesBetween(view.frame(0), view.frame(50)));
    EXPECT_EQ(other.mask().maskedCount(), 0);
}

TEST(ScrollStitcher, StopsWithoutAWrongStitchAndKeepsThePictureSoFar) {
    View view;
    view.content = noiseContent(view.width, 1200);

    {
        SCOPED_TRACE("a jump past the overlap");
        ScrollStitcher s;
        s.start(view.frame(0));
        ASSERT_EQ(s.add(view.frame(100)).step, Step::Added);
        const QImage before = s.picture();
        // The previous band showed content rows 100 to 249 and the new one 290 to 439, so no row
        // overlaps; the picture must stay as it was, 30 + 100 + 150 = 280 rows plus the 20 footer
        // rows.
        EXPECT_EQ(s.add(view.frame(100 + view.band + 40)).step, Step::NoExactOffset);
        EXPECT_EQ(s.picture(), before);
        const int shown = view.header + 100 + view.band;
        ASSERT_EQ(before.height(), shown + view.footer);
        EXPECT_EQ(before.copy(0, 0, view.width, shown), view.reference().copy(0, 0, view.width, shown));
    }
    {
        SCOPED_TRACE("content that changed while scrolling");
        ScrollStitcher s;
        s.start(view.frame(0));
        QImage changed = view.frame(60);
        // A 3-row red bar in the band means no offset matches exactly.
        QPainter(&changed).fillRect(10, view.header + 70, 100, 3, Qt::red);
        EXPECT_EQ(s.add(changed).step, Step::NoExactOffset);
    }
    {
        SCOPED_TRACE("content that repeats itself");
        View striped = view;
        QImage period = noiseContent(view.width, 40);
        striped.content = QImage(view.width, 800, QImage::Format_RGB32);
        for (int y = 0; y < 800; ++y)
            std::memcpy(striped.content.scanLine(y), period.constScanLine(y % 40), size_t(view.width) * 4);
        ScrollStitcher s;
        s.start(striped.frame(0));
        // Content repeating every 40 rows fits a 25-row scroll at several offsets 40 apart, so the
        // join must be refused as ambiguous.
        EXPECT_EQ(s.add(striped.frame(25)).step, Step::Ambiguous);
    }
    {
        SCOPED_TRACE("another size");
        ScrollStitcher s;
        s.start(view.frame(0));
        EXPECT_EQ(s.add(view.frame(0).copy(0, 0, 100, 100)).step, Step::SizeChanged);
    }
}

TEST(ScrollStitcher, PicturePartsAtTheEdges) {
    View view;
    view.content = noiseContent(view.width, 1200);
    const QImage reference = view.reference();
    {
        SCOPED_TRACE("height limit");
        // Built with a 500-row limit: the picture is cut to 500 rows, the top 480 matching the
        // reference and the footer's 20 rows kept at the bottom.
        ScrollStitcher s(500);
        s.start(view.frame(0));
        ScrollStitcher::StepResult r;
        for (int p = 100; p <= view.lastPosition(); p += 100)
            if ((r = s.add(view.frame(p))).step != Step::Added) break;
        EXPECT_EQ(r.step, Step::HeightLimit);
        const QImage picture = s.picture();
        ASSERT_EQ(picture.height(), 500);
        EXPECT_EQ(picture.copy(0, 0, view.width, 500 - view.footer),
                  reference.copy(0, 0, view.width, 500 - view.footer));
        EXPECT_EQ(picture.copy(0, 500 - view.footer, view.width, view.footer),
                  reference.copy(0, reference.height() - view.footer, view.width, view.footer));
    }
    {
        SCOPED_TRACE("scrolled back and on again");
        ScrollStitcher s;
        s.start(view.frame(0));
        // Positions go back (100 to 40, 280 to 250) and forward again; each step must still be
        // Added, and the top 30 + 380 + 150 = 560 rows must match the reference.
        for (int p : {100, 40, 160, 280, 250, 380})
            ASSERT_EQ(s.add(view.frame(p)).step, Step::Added) << p;
        EXPECT_EQ(s.position(), 380);
        const QImage picture = s.picture();
        EXPECT_EQ(picture.copy(0, 0, view.width, view.header + 380 + view.band),
                  reference.copy(0, 0, view.width, view.header + 380 + view.band));
    }
    {
        SCOPED_TRACE("nothing moved");
        ScrollStitcher s;
        s.start(view.frame(0));
        // A grab equal to the last one is NoMovement, and the picture is still just the first
        // frame.
        EXPECT_EQ(s.add(view.frame(0)).step, Step::NoMovement);
        EXPECT_EQ(s.picture(), view.frame(0));
    }
}
