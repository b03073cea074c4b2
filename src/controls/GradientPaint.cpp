/*
 * Turns the steps of GradientMath into fills on a QPainter: the panel gradient by style, the strip
 * background by effect, and nested one-pixel bevel frames. Shapes are filled in step order, so in
 * the rectangle and ellipse styles each smaller shape paints over the previous one. The panel
 * gradient saves and restores the painter around its own pen and hint changes.
 */
#include "controls/GradientPaint.h"

#include "controls/GradientMath.h"

#include <QPainter>

namespace controls {

namespace {

void paintCentreGradient(QPainter& painter, QSize size, const QColor& begin, const QColor& end, bool rows) {
    const int extent = rows ? size.height() : size.width();
    const int half = extent / 2;
    for (int k = 0; k <= half; ++k) {
        const QColor colour = stepColor(begin, end, k, half);
        const int mirror = extent - 1 - k;
        if (rows) {
            painter.fillRect(QRect(0, k, size.width(), 1), colour);
            painter.fillRect(QRect(0, mirror, size.width(), 1), colour);
        } else {
            painter.fillRect(QRect(k, 0, 1, size.height()), colour);
            painter.fillRect(QRect(mirror, 0, 1, size.height()), colour);
        }
    }
}

} // namespace

void paintPanelGradient(QPainter& painter, QSize size, const QColor& begin, const QColor& end,
                        TGradientStyle style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    switch (style) {
    case gsHorizontal:
    case gsVertical:
        for (int k = 0; k < kStripeCount; ++k) {
            const QRect stripe = stripeRect(style, size, k);
            // The step divides by 255, not 256, so the last stripe reaches `end` exactly. Empty
            // stripes on narrow panels are skipped, so their colours never show.
            if (!stripe.isEmpty()) painter.fillRect(stripe, stepColor(begin, end, k, kStripeCount - 1));
        }
        break;
    case gsVerticalCenter:
        paintCentreGradient(painter, size, begin, end, true);
        break;
    case gsHorizontalCenter:
        paintCentreGradient(painter, size, begin, end, false);
        break;
    case gsElliptic:
        for (int k = 0; k < kEllipseCount; ++k) {
            const QRectF box = ellipseStep(size, k);
            // The last boxes shrink to a point and are skipped rather than drawn.
            if (box.width() <= 0 || box.height() <= 0) continue;
            painter.setBrush(stepColor(begin, end, k, kEllipseCount - 1));
            painter.drawEllipse(box);
        }
        break;
    case gsRectangle:
        for (int k = 0; k < kRectangleCount; ++k) {
            const QRect box = rectangleStep(size, k);
            if (!box.isEmpty()) painter.fillRect(box, stepColor(begin, end, k, kRectangleCount - 1));
        }
        break;
    }
    painter.restore();
}

void paintStripBackground(QPainter& painter, QSize size, TBackGroundEffect effect, const QColor& start,
                          const QColor& end, const QImage& bitmap, int margin) {
    const QRect whole(QPoint(0, 0), size);
    if (effect == bdFlat) {
        painter.fillRect(whole, start);
        return;
    }
    if (effect == bdStretchImage || effect == bdTileImage) {
        // An image effect with no image falls back to the flat fill.
        if (bitmap.isNull()) {
            painter.fillRect(whole, start);
            return;
        }
        if (effect == bdStretchImage) {
            const QRect target = stretchTarget(size, margin);
            if (!target.isEmpty()) painter.drawImage(target, bitmap);
        } else {
            for (const QPoint& origin : tileOrigins(size, bitmap.size(), margin))
                painter.drawImage(origin, bitmap);
        }
        return;
    }
    // The branches above cover bdFlat and both image effects, the only enumerators for which
    // bandPlan returns no plan.
    const BandPlan plan = *bandPlan(effect);
    const GradPanColorTable table =
        plan.reversed ? gradPanColorTable(end, start) : gradPanColorTable(start, end);
    const int extent = plan.alongY ? size.height() : size.width();
    for (int band = 0; band < kGradPanBands; ++band) {
        const int from = gradPanBandEdge(band, extent);
        const int to = gradPanBandEdge(band + 1, extent);
        if (to <= from) continue;
        const QRect rect =
            plan.alongY ? QRect(0, from, size.width(), to - from) : QRect(from, 0, to - from, size.height());
        painter.fillRect(rect, table[bandEntry(plan.inOut, band)]);
    }
}

QRect paintFrame3D(QPainter& painter, QRect rect, int width, const QColor& topLeft,
                   const QColor& bottomRight) {
    // Each pass draws one ring and shrinks the rectangle by a pixel per side, stopping early once
    // no area is left. For (0, 0, 4, 4) with width 1, the top line covers x 0..2, the right line x
    // 3, and the result is (1, 1, 2, 2).
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        painter.fillRect(QRect(l, t, 1, b - t + 1), topLeft);
        painter.fillRect(QRect(l, t, r - l, 1), topLeft);
        painter.fillRect(QRect(r, t, 1, b - t + 1), bottomRight);
        painter.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

BevelColors bevelColors(TPanelBevel bevel, const QColor& highlight, const QColor& shadow) {
    // bvRaised, bvSpace and bvNone all put the highlight at top-left.
    if (bevel == bvLowered) return {shadow, highlight};
    return {highlight, shadow};
}

QRect paintBevelledArea(QPainter& painter, QRect rect, const QColor& colour, TPanelBevel outer,
                        TPanelBevel inner, int bevelWidth, int borderWidth, const QColor& highlight,
                        const QColor& shadow) {
    painter.fillRect(rect, colour);
    if (outer != bvNone) {
        const BevelColors c = bevelColors(outer, highlight, shadow);
        rect = paintFrame3D(painter, rect, bevelWidth, c.topLeft, c.bottomRight);
    }
    // The border frame is always drawn in the fill colour, so its only visible effect is to push
    // the inner bevel inwards. A width of 0 draws nothing.
    rect = paintFrame3D(painter, rect, borderWidth, colour, colour);
    if (inner != bvNone) {
        const BevelColors c = bevelColors(inner, highlight, shadow);
        rect = paintFrame3D(painter, rect, bevelWidth, c.topLeft, c.bottomRight);
    }
    return rect;
}

// Matches the insets of paintBevelledArea as long as no frame stops early for lack of room.
int bevelledAreaInset(TPanelBevel outer, TPanelBevel inner, int bevelWidth, int borderWidth) {
    return (outer != bvNone ? bevelWidth : 0) + borderWidth + (inner != bvNone ? bevelWidth : 0);
}

} // namespace controls
