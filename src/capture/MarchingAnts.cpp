/*
 * Implements the marching-ants frame with pure integer functions. frame walks the four sides with
 * lineDDA and advances a one-bit pattern for each pixel, and isRed colours the pixel. The timer
 * moves the starting phase with nextPhase, which makes the pattern appear to move. eraseBand and
 * outline give the regions to repaint.
 */
#include "capture/MarchingAnts.h"

#include <cstdlib>

namespace capture::ants {

quint8 nextPhase(quint8 phase) {
    const quint8 next = quint8(phase >> 2);
    // Phase 2 shifts to 0, which restarts the cycle at kStartPhase.
    return next == 0 ? kStartPhase : next;
}

quint8 nextBits(quint8 bits) {
    const quint8 next = quint8(bits << 1);
    // 128 shifted left becomes 0 in a byte, so the pattern wraps to 1. Bits 1…128 therefore give
    // three red pixels out of every eight.
    return next == 0 ? 1 : next;
}

bool isRed(quint8 bits) {
    return (bits & 0xe0) != 0;
}

void lineDDA(QPoint from, QPoint to, const std::function<void(QPoint)>& visit) {
    int dx = to.x() - from.x();
    int dy = to.y() - from.y();
    const int stepX = dx < 0 ? -1 : 1;
    const int stepY = dy < 0 ? -1 : 1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    QPoint p = from;
    // Bresenham's error term along the longer axis; one point per unit of it, the last one omitted.
    if (dx > dy) {
        // Example: (0,0)→(3,1) visits (0,0), (1,0) and (2,1), with the error running −1, 1, −3.
        int error = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            visit(p);
            if (error > 0) {
                p.ry() += stepY;
                error += 2 * (dy - dx);
            } else {
                error += 2 * dy;
            }
            p.rx() += stepX;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            visit(p);
            if (error > 0) {
                p.rx() += stepX;
                error += 2 * (dx - dy);
            } else {
                error += 2 * dx;
            }
            p.ry() += stepY;
        }
    }
}

QVector<AntPixel> frame(QPoint start, QPoint end, quint8 phase) {
    QVector<AntPixel> pixels;
    // Each axis-aligned side visits as many pixels as its length, so this reserve equals the exact
    // pixel count.
    pixels.reserve(2 * (std::abs(end.x() - start.x()) + std::abs(end.y() - start.y())));
    // Bits advance before each pixel is stored, so with phase 128 the first pixel uses 1 and is
    // white.
    quint8 bits = phase;
    const auto march = [&](QPoint p) {
        bits = nextBits(bits);
        pixels.append({p, isRed(bits)});
    };
    const QPoint corner1(end.x(), start.y());
    const QPoint corner3(start.x(), end.y());
    lineDDA(start, corner1, march);
    lineDDA(corner1, end, march);
    lineDDA(end, corner3, march);
    lineDDA(corner3, start, march);
    return pixels;
}

QRect orderedRect(QPoint a, QPoint b) {
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

QRegion eraseBand(QPoint start, QPoint end) {
    const QRect r = orderedRect(start, end);
    // An inner rectangle that comes out empty (a thin frame) leaves the whole outer one to repaint.
    const QRect inner(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 2, r.bottom() - 2));
    // For (10,10)–(20,20), the outer rectangle is 9…21 and the inner one is 12…18, leaving a
    // 3-pixel band on each side. For 10…13 the inner rectangle runs 12…11, is invalid, and the
    // whole outer rectangle is repainted.
    return QRegion(r.adjusted(-1, -1, 1, 1)).subtracted(inner.isValid() ? QRegion(inner) : QRegion());
}

QRegion outline(QPoint start, QPoint end) {
    const QRect r = orderedRect(start, end);
    // Equal points still make a 1×1 rectangle, but no frame is drawn for them, so the region is
    // empty.
    if (start == end) return {};
    QRegion region;
    region += QRect(r.left(), r.top(), r.width(), 1);
    region += QRect(r.left(), r.bottom(), r.width(), 1);
    region += QRect(r.left(), r.top(), 1, r.height());
    region += QRect(r.right(), r.top(), 1, r.height());
    return region;
}

} // namespace capture::ants
