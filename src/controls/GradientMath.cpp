/*
 * Stateless arithmetic behind the gradient panel and the title strip. It steps colours between two
 * ends, divides a surface into stripes, bands, nested rectangles or ellipse boxes, places images
 * and captions, and maps mouse positions to drag handles and new geometry. The painting code calls
 * these once per step or band and fills whatever they return, so each result depends only on the
 * arguments.
 */
#include "controls/GradientMath.h"

#include <cstdlib>

namespace controls {

// The magnitude is rounded and the sign restored afterwards, so halves go away from zero on both
// sides: roundDiv(5, 2) is (10 + 2) / 4 = 3 and roundDiv(-5, 2) is -3.
int roundDiv(long long num, long long den) {
    const long long magnitude = (std::llabs(num) * 2 + den) / (den * 2);
    return static_cast<int>(num < 0 ? -magnitude : magnitude);
}

// Example: begin 0, end 255, k 128, n 255 gives 0 + roundDiv(32640, 255) = 128.
int stepChannel(int begin, int end, int k, int n) {
    if (n <= 0) return begin;
    return begin + roundDiv(static_cast<long long>(end - begin) * k, n);
}

QColor stepColor(const QColor& begin, const QColor& end, int k, int n) {
    return QColor(stepChannel(begin.red(), end.red(), k, n), stepChannel(begin.green(), end.green(), k, n),
                  stepChannel(begin.blue(), end.blue(), k, n));
}

int roundedEdge(int k, int extent, int count) {
    return roundDiv(static_cast<long long>(k) * extent, count);
}

// Both edges are rounded separately from k and k + 1, so neighbouring stripes share an edge and no
// pixel is skipped or covered twice. On a 100-pixel panel stripe 0 runs from 0 to 0 (empty), and
// stripe 1 runs from 0 to roundDiv(200, 256) = 1. Every style except gsHorizontal takes the band
// branch.
QRect stripeRect(TGradientStyle style, QSize panel, int k) {
    if (style == gsHorizontal) {
        const int x0 = roundedEdge(k, panel.width(), kStripeCount);
        const int x1 = roundedEdge(k + 1, panel.width(), kStripeCount);
        return QRect(x0, 0, x1 - x0, panel.height());
    }
    const int y0 = roundedEdge(k, panel.height(), kStripeCount);
    const int y1 = roundedEdge(k + 1, panel.height(), kStripeCount);
    return QRect(0, y0, panel.width(), y1 - y0);
}

// Right and bottom are rounded from 510 * w - k * w so they move in by the same rounded amount as
// left and top. With w = 510, k = 1 gives left 1 and right 509, and k = 255 meets at 255 with zero
// width.
QRect rectangleStep(QSize panel, int k) {
    // Each side moves by (extent / 2) / 255 per step; in integers that is extent * k / 510.
    const long long w = panel.width();
    const long long h = panel.height();
    const int left = roundDiv(k * w, 510);
    const int right = roundDiv(510 * w - k * w, 510);
    const int top = roundDiv(k * h, 510);
    const int bottom = roundDiv(510 * h - k * h, 510);
    return QRect(left, top, right - left, bottom - top);
}

// k = 0 spans (-w/4, -h/4) to (1.25w, 1.25h). k = 155 collapses both corners onto (w/2, h/2), a
// zero-sized box. For w = 200, dx is 150/155, so box 1 starts at about x -49.03.
QRectF ellipseStep(QSize panel, int k) {
    const double w = panel.width();
    const double h = panel.height();
    const double dx = 0.75 * w / (kEllipseCount - 1);
    const double dy = 0.75 * h / (kEllipseCount - 1);
    return QRectF(QPointF(-w / 4 + k * dx, -h / 4 + k * dy), QPointF(w + w / 4 - k * dx, h + h / 4 - k * dy));
}

GradPanColorTable gradPanColorTable(const QColor& from, const QColor& to) {
    GradPanColorTable table;
    for (int i = 0; i < kGradPanBands; ++i)
        table[i] = stepColor(from, to, i, kGradPanBands);
    return table;
}

// Ceiling division. For extent 50: band 0 covers 0 to (50 + 99) / 100 = 1, band 1 runs from 1 to 1
// and is empty, and band 2 runs from 1 to 2. A zero or negative extent makes every band empty.
int gradPanBandEdge(int i, int extent) {
    if (extent <= 0) return 0;
    return static_cast<int>((static_cast<long long>(i) * extent + kGradPanBands - 1) / kGradPanBands);
}

std::optional<BandPlan> bandPlan(TBackGroundEffect effect) {
    switch (effect) {
    case bdUp:
        return BandPlan{true, false, false};
    case bdDown:
        return BandPlan{true, true, false};
    case bdLeft:
        return BandPlan{false, false, false};
    case bdRight:
        return BandPlan{false, true, false};
    case bdHorzIn:
        return BandPlan{true, false, true};
    case bdHorzOut:
        return BandPlan{true, true, true};
    case bdVertIn:
        return BandPlan{false, false, true};
    case bdVertOut:
        return BandPlan{false, true, true};
    case bdFlat:
    case bdStretchImage:
    case bdTileImage:
        break;
    }
    return std::nullopt;
}

// The first half of the bands takes the odd entries rising and the second half the even entries
// falling. Band 0 → 1, 49 → 99, 50 → 98, 99 → 0, so each entry is used once and the far colour
// lies in the middle.
int bandEntry(bool inOut, int band) {
    if (!inOut) return band;
    constexpr int half = kGradPanBands / 2;
    return band < half ? 2 * band + 1 : 98 - 2 * (band - half);
}

int imageMargin(bool ctl3d, int bevelWidth, int borderWidth) {
    return ctl3d ? 2 * bevelWidth + borderWidth : 0;
}

QRect stretchTarget(QSize panel, int m) {
    // The far corner is (width - m - 1, height - m - 1), exclusive, as the picture has always been placed.
    return QRect(m, m, panel.width() - 2 * m - 1, panel.height() - 2 * m - 1);
}

// One more column and row than fit whole, so a partial tile covers the remainder. A 100-wide
// panel, m 0 and a 30-wide picture give 4 columns at 0, 30, 60 and 90. An empty picture returns
// before the divisions.
QList<QPoint> tileOrigins(QSize panel, QSize picture, int m) {
    QList<QPoint> origins;
    if (picture.width() <= 0 || picture.height() <= 0) return origins;
    const int columns = (panel.width() - 2 * m) / picture.width() + 1;
    const int rows = (panel.height() - 2 * m) / picture.height() + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            origins.append(QPoint(m + c * picture.width(), m + r * picture.height()));
    return origins;
}

// For turned text the line runs along y, so the vertical alignment chooses the anchor and t is
// measured across x. Example: trNone, taCenter, vlCenter on 100×40 with t = 12 gives x 50, y 20 -
// 6 = 14, anchor Centre.
TextPlacement gradPanTextPosition(TTextRotation rotation, TAlignment alignment, TVertAlign vertAlign,
                                  int width, int height, int e, int t) {
    TextPlacement p;
    switch (rotation) {
    case trNone:
        p.x = alignment == taLeftJustify ? e + 2 : alignment == taRightJustify ? width - e - 2 : width / 2;
        p.y = vertAlign == vlTop ? e + 2 : vertAlign == vlCenter ? height / 2 - t / 2 : height - e - t - 1;
        p.anchor = alignment == taLeftJustify    ? TextAnchor::Start
                   : alignment == taRightJustify ? TextAnchor::End
                                                 : TextAnchor::Centre;
        break;
    case TrUp:
        p.x = alignment == taLeftJustify    ? e + 2
              : alignment == taRightJustify ? width - e - t - 1
                                            : width / 2 - t / 2;
        p.y = vertAlign == vlTop ? e + 2 : vertAlign == vlCenter ? height / 2 - t / 2 : height - e - 1;
        p.anchor = vertAlign == vlTop      ? TextAnchor::End
                   : vertAlign == vlCenter ? TextAnchor::Centre
                                           : TextAnchor::Start;
        break;
    case TrDown:
        p.x = alignment == taLeftJustify    ? t + e + 1
              : alignment == taRightJustify ? width - e - 2
                                            : t / 2 + width / 2;
        p.y = vertAlign == vlTop ? e + 1 : vertAlign == vlCenter ? height / 2 - t / 2 : height - e - 2;
        p.anchor = vertAlign == vlTop      ? TextAnchor::Start
                   : vertAlign == vlCenter ? TextAnchor::Centre
                                           : TextAnchor::End;
        break;
    }
    return p;
}

// Strokes come in painting order, so the final Text stroke at (0, 0) lies over the offset copies.
// teLowered mirrors teRaised, swapping which sides get Shadow and Black.
QList<TextStroke> textEffectStrokes(TTextEffect effect) {
    using S = TextStroke;
    switch (effect) {
    case tenone:
        return {{0, 0, S::Text}};
    case teShadow:
        return {{1, 1, S::Shadow}, {0, 0, S::Text}};
    case teRaised:
        return {{-1, 0, S::Shadow}, {0, -1, S::Shadow}, {1, 0, S::Black}, {0, 1, S::Black}, {0, 0, S::Text}};
    case teLowered:
        return {{1, 0, S::Shadow}, {0, 1, S::Shadow}, {-1, 0, S::Black}, {0, -1, S::Black}, {0, 0, S::Text}};
    case teEmbossed:
        return {
            {-1, 0, S::Shadow}, {1, 0, S::Shadow}, {0, -1, S::Shadow}, {0, 1, S::Shadow}, {0, 0, S::Text}};
    }
    return {{0, 0, S::Text}};
}

// Left is tested before right and both before top and bottom, so corners win over edges, and the
// left side wins where a narrow strip puts x in both zones. With zone 6 on a width of 100, x 95 is
// Right (100 - 95 = 5) and x 94 is not.
GradPanHit gradPanHitTest(int x, int y, int width, int height, bool moveable, int zone) {
    if (!moveable) return GradPanHit::Nowhere;
    const bool left = x < zone;
    const bool right = width - x < zone;
    const bool top = y < zone;
    const bool bottom = height - y < zone;
    if (left && top) return GradPanHit::TopLeft;
    if (left && bottom) return GradPanHit::BottomLeft;
    if (left) return GradPanHit::Left;
    if (right && top) return GradPanHit::TopRight;
    if (right && bottom) return GradPanHit::BottomRight;
    if (right) return GradPanHit::Right;
    if (top) return GradPanHit::Top;
    if (bottom) return GradPanHit::Bottom;
    return GradPanHit::Caption;
}

// Far edges are kept exclusive so a width is plain subtraction. Each moved edge stops the minimum
// (at least 1) short of its opposite edge. Dragging the left edge of (0, 0, 50, 20) by +60 with
// minimum 10×10 stops x0 at 40, leaving width 10.
QRect dragGeometry(const QRect& start, GradPanHit hit, QPoint delta, QSize minimum) {
    if (hit == GradPanHit::Nowhere) return start;
    if (hit == GradPanHit::Caption) return start.translated(delta);
    const bool left = hit == GradPanHit::TopLeft || hit == GradPanHit::BottomLeft || hit == GradPanHit::Left;
    const bool right =
        hit == GradPanHit::TopRight || hit == GradPanHit::BottomRight || hit == GradPanHit::Right;
    const bool top = hit == GradPanHit::TopLeft || hit == GradPanHit::TopRight || hit == GradPanHit::Top;
    const bool bottom =
        hit == GradPanHit::BottomLeft || hit == GradPanHit::BottomRight || hit == GradPanHit::Bottom;
    const int minW = qMax(1, minimum.width());
    const int minH = qMax(1, minimum.height());
    int x0 = start.left(), y0 = start.top();
    int x1 = start.left() + start.width(), y1 = start.top() + start.height(); // exclusive
    if (left) x0 = qMin(x0 + delta.x(), x1 - minW);
    if (right) x1 = qMax(x1 + delta.x(), x0 + minW);
    if (top) y0 = qMin(y0 + delta.y(), y1 - minH);
    if (bottom) y1 = qMax(y1 + delta.y(), y0 + minH);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace controls
