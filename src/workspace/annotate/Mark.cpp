/*
 * Geometry, drawing and redaction of annotation marks. bounds() gives the rectangle a mark
 * touches, and paintMark() draws every kind except redactions. redact() rewrites image pixels in
 * place for Pixelate and Blur, and only in 32-bit RGB or premultiplied ARGB images. bounds() and
 * paintMark() share textBounds(), stepDiameter() and the arrow-head size, so what is drawn stays
 * inside what is repainted.
 */
#include "workspace/annotate/Mark.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace workspace::annotate {

namespace {

QFont markFont(const Mark& mark) {
    QFont font;
    if (!mark.fontFamily.isEmpty()) font.setFamily(mark.fontFamily);
    // Pixel size never below 4, whatever fontSize holds.
    font.setPixelSize(qMax(4, mark.fontSize));
    font.setBold(mark.bold);
    return font;
}

double textPadding(const Mark& mark) {
    // No padding for bare text; otherwise fontSize / 5, at least 2. Example: fontSize 30 gives 6.
    return mark.textBox == TextBox::None && !mark.outline ? 0.0 : qMax(2.0, mark.fontSize / 5.0);
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// The whole-pixel rectangle between the two corners of a redaction.
QRect redactionRect(const Mark& mark) {
    const QRectF b = mark.box();
    // QRect's right and bottom are inclusive, hence the minus 1. Example: corners 10.4 and 20.6
    // round to 10 and 21, giving pixels 10 to 20.
    return QRect(QPoint(qRound(b.left()), qRound(b.top())),
                 QPoint(qRound(b.right()) - 1, qRound(b.bottom()) - 1));
}

QPolygonF arrowHead(QPointF from, QPointF to, double width) {
    // The line runs from the tip back along the shaft; rotating copies by ±28° gives the two
    // barbs.
    const QLineF line(to, from);
    const double length = qMax(10.0, width * 4);
    // Under one pixel long there is no direction, so no head; paintMark then draws a plain line.
    if (line.length() < 1) return {};
    QLineF left = line;
    left.setLength(length);
    left.setAngle(line.angle() + 28);
    QLineF right = line;
    right.setLength(length);
    right.setAngle(line.angle() - 28);
    return QPolygonF({to, left.p2(), right.p2()});
}

// Boundaries splitting `length` pixels into blocks of at least `block` pixels (one block when shorter).
std::vector<int> blockEdges(int length, int block) {
    // Example: length 50, block 16 gives count 3 and edges 0, 16, 33, 50; a length below 16 gives
    // one block, edges 0 and length.
    const int count = qMax(1, length / block);
    std::vector<int> edges(count + 1);
    for (int i = 0; i <= count; ++i)
        edges[i] = int(qint64(length) * i / count);
    return edges;
}

// How far a block may move from its mean, and the steps its channels are rounded to.
constexpr int kPixelNoise = 28;
constexpr int kPixelStep = 24;

void pixelate(QImage& image, const QRect& area, int block, quint32 seed) {
    const std::vector<int> xs = blockEdges(area.width(), block);
    const std::vector<int> ys = blockEdges(area.height(), block);
    for (size_t by = 0; by + 1 < ys.size(); ++by) {
        for (size_t bx = 0; bx + 1 < xs.size(); ++bx) {
            const int x0 = area.x() + xs[bx], x1 = area.x() + xs[bx + 1];
            const int y0 = area.y() + ys[by], y1 = area.y() + ys[by + 1];
            quint64 r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = x0; x < x1; ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            const quint64 n = quint64(x1 - x0) * quint64(y1 - y0);
            // The seed is mixed with the block's indices, so each block gets its own noise and the
            // same seed gives the same result.
            QRandomGenerator random(seed ^ (quint32(bx) * 0x9e3779b1u) ^ (quint32(by) * 0x85ebca77u));
            auto hide = [&random](quint64 channel) {
                const int moved = int(channel) + random.bounded(-kPixelNoise, kPixelNoise + 1);
                // Noise, then a snap to the middle of a step. Example: channel 100 with noise +5
                // gives 105, 105 / 24 = 4, so 96 + 12 = 108.
                return std::clamp(moved / kPixelStep * kPixelStep + kPixelStep / 2, 0, 255);
            };
            const QRgb mean = qRgb(hide(r / n), hide(g / n), hide(b / n));
            for (int y = y0; y < y1; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + x0, line + x1, mean);
            }
        }
    }
}

// One box-blur pass along a run of `count` pixels `step` apart, edges clamped inside the run.
void boxPass(QRgb* first, int count, qsizetype step, int radius, std::vector<QRgb>& scratch) {
    // Copies the run first because writes into it would otherwise change values still to be read.
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = first[i * step];
    int r = 0, g = 0, b = 0;
    auto at = [&](int i) { return scratch[std::clamp(i, 0, count - 1)]; };
    // Starting window for index 0; positions before the run repeat its first pixel.
    for (int i = -radius; i <= radius; ++i) {
        r += qRed(at(i));
        g += qGreen(at(i));
        b += qBlue(at(i));
    }
    const int n = 2 * radius + 1;
    for (int i = 0; i < count; ++i) {
        first[i * step] = qRgb(r / n, g / n, b / n);
        // Sliding sum: drops the pixel leaving the window and adds the one entering, so each
        // output costs the same whatever the radius.
        const QRgb out = at(i - radius), in = at(i + radius + 1);
        r += qRed(in) - qRed(out);
        g += qGreen(in) - qGreen(out);
        b += qBlue(in) - qBlue(out);
    }
}

void blur(QImage& image, const QRect& area, int radius) {
    std::vector<QRgb> scratch;
    // Stride in pixels, since the column pass steps a whole row per pixel.
    const qsizetype stride = image.bytesPerLine() / 4;
    // Three box passes each way come close to a gaussian and leave no sharp copy of an edge.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            boxPass(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(), area.width(), 1, radius,
                    scratch);
        // Column passes start at the top row's pixel for each x and step by the stride.
        QRgb* top = reinterpret_cast<QRgb*>(image.scanLine(area.top()));
        for (int x = area.left(); x <= area.right(); ++x)
            boxPass(top + x, area.height(), stride, radius, scratch);
    }
}

} // namespace

bool Mark::isBox() const {
    return kind == MarkKind::Line || kind == MarkKind::Arrow || kind == MarkKind::Rectangle ||
           kind == MarkKind::Ellipse || isRedaction();
}

QRectF Mark::box() const {
    // A single point is an empty rectangle at that point; no points give a null rectangle.
    if (points.size() < 2) return points.isEmpty() ? QRectF() : QRectF(points[0], QSizeF(0, 0));
    return QRectF(points[0], points[1]).normalized();
}

int pixelBlockSize(const Mark& mark) {
    // Four times the width, never below kMinPixelBlock.
    return qMax(kMinPixelBlock, mark.width * 4);
}

int blurRadius(const Mark& mark) {
    return qMax(6, mark.width * 2);
}

double stepDiameter(const Mark& mark) {
    return qMax(16.0, mark.fontSize * 1.5);
}

QColor contrastColour(const QColor& colour) {
    // Dark text colour on light colours, white on dark, with grey level 140 as the threshold.
    return qGray(colour.rgb()) > 140 ? QColor(32, 32, 32) : QColor(255, 255, 255);
}

QRectF textBounds(const Mark& mark) {
    if (mark.points.isEmpty()) return {};
    const QFontMetricsF metrics(markFont(mark));
    const QRectF r = metrics.boundingRect(QRectF(mark.points[0], QSizeF(1e6, 1e6)), kTextFlags,
                                          mark.text.isEmpty() ? QStringLiteral(" ") : mark.text);
    const double pad = textPadding(mark);
    // The union with a one-pixel-wide, line-high rectangle at the anchor keeps the box from
    // collapsing.
    return r.united(QRectF(mark.points[0], QSizeF(1, metrics.height()))).adjusted(-pad, -pad, pad, pad);
}

QRect Mark::bounds() const {
    if (points.isEmpty()) return {};
    if (isRedaction()) return redactionRect(*this);
    QRectF r;
    // Default margin: half the pen width plus 2 for antialiasing.
    double margin = width / 2.0 + 2;
    switch (kind) {
    case MarkKind::Text:
        r = textBounds(*this);
        margin = 2;
        break;
    case MarkKind::Step: {
        const double d = stepDiameter(*this);
        r = QRectF(points[0] - QPointF(d / 2, d / 2), QSizeF(d, d));
        margin = 2;
        break;
    }
    case MarkKind::Arrow:
        r = box();
        // Covers the barb length that arrowHead() uses, plus the width.
        margin = qMax(10.0, width * 4.0) + width;
        break;
    case MarkKind::Rectangle:
        // Mitred corners of a wide outline reach a little beyond half the width.
        r = box();
        margin = width + 2;
        break;
    default:
        r = QPolygonF(points).boundingRect();
        break;
    }
    return r.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

void paintMark(QPainter& painter, const Mark& mark) {
    if (mark.points.isEmpty() || mark.isRedaction()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Opacity is clamped to 1–100 percent.
    painter.setOpacity(std::clamp(mark.opacity, 1, 100) / 100.0);
    QPen pen(mark.colour, qMax(1, mark.width), mark.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF a = mark.points[0];
    const QPointF b = mark.points.size() > 1 ? mark.points[1] : a;
    switch (mark.kind) {
    case MarkKind::Pen:
    case MarkKind::Highlighter:
        if (mark.kind == MarkKind::Highlighter) {
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
        }
        if (mark.points.size() == 1)
            painter.drawPoint(a);
        else
            painter.drawPolyline(mark.points.constData(), int(mark.points.size()));
        break;
    case MarkKind::Line:
        painter.drawLine(a, b);
        break;
    case MarkKind::Arrow: {
        const QPolygonF head = arrowHead(a, b, mark.width);
        const QPolygonF tail = mark.doubleHead ? arrowHead(b, a, mark.width) : QPolygonF();
        if (head.isEmpty()) {
            painter.drawLine(a, b);
            break;
        }
        // The shaft stops inside each head so the tips stay sharp.
        const QPointF base = (head[1] + head[2]) / 2;
        const QPointF start = tail.isEmpty() ? a : ((tail[1] + tail[2]) / 2 + a) / 2;
        painter.drawLine(start, (base + b) / 2);
        // A thin mitred pen keeps the filled head's corners sharp instead of rounded by the wide
        // pen.
        painter.setPen(QPen(mark.colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter.setBrush(mark.colour);
        painter.drawPolygon(head);
        if (!tail.isEmpty()) painter.drawPolygon(tail);
        break;
    }
    case MarkKind::Rectangle:
    case MarkKind::Ellipse: {
        pen.setJoinStyle(Qt::MiterJoin);
        // Filled shapes have no outline, only the fill.
        painter.setPen(mark.filled ? QPen(Qt::NoPen) : pen);
        if (mark.filled) painter.setBrush(mark.colour);
        const QRectF r = mark.box();
        if (mark.kind == MarkKind::Rectangle)
            painter.drawRect(r);
        else
            painter.drawEllipse(r);
        break;
    }
    case MarkKind::Text: {
        const QFont font = markFont(mark);
        painter.setFont(font);
        const QColor contrast = contrastColour(mark.colour);
        if (mark.textBox != TextBox::None) {
            const QRectF box = textBounds(mark);
            const double pad = textPadding(mark);
            painter.setPen(Qt::NoPen);
            painter.setBrush(contrast);
            if (mark.textBox == TextBox::Rounded)
                painter.drawRoundedRect(box, pad * 1.5, pad * 1.5);
            else
                painter.drawRect(box);
        }
        if (!mark.outline) {
            painter.setPen(mark.colour);
            // A huge rectangle keeps the text from wrapping; only explicit newlines break lines.
            painter.drawText(QRectF(a, QSizeF(1e6, 1e6)), kTextFlags, mark.text);
            break;
        }
        // The outline goes round every glyph: the lines become one path, stroked, then filled.
        const QFontMetricsF metrics(font);
        QPainterPath path;
        const QStringList lines = mark.text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            path.addText(a + QPointF(0, metrics.ascent() + i * metrics.lineSpacing()), font, lines[i]);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(contrast, qMax(2.0, mark.fontSize / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Stroking first and filling over it leaves only the outer half of the outline visible.
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark.colour);
        painter.drawPath(path);
        break;
    }
    case MarkKind::Step: {
        const double d = stepDiameter(mark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark.colour);
        const QRectF circle(a - QPointF(d / 2, d / 2), QSizeF(d, d));
        painter.drawEllipse(circle);
        QFont font = markFont(mark);
        font.setBold(true);
        font.setPixelSize(qMax(4, int(d * 0.55)));
        painter.setFont(font);
        // White numbers, or black ones on a light circle.
        painter.setPen(qGray(mark.colour.rgb()) > 170 ? Qt::black : Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString::number(mark.number));
        break;
    }
    case MarkKind::Pixelate:
    case MarkKind::Blur:
        // Nothing is drawn here; redact() alters the image for these kinds.
        break;
    }
    painter.restore();
}

void redact(QImage& image, QPoint origin, const Mark& mark) {
    if (!mark.isRedaction()) return;
    // Redaction coordinates are shifted by origin into image coordinates and limited to the image.
    const QRect area = redactionRect(mark).translated(-origin) & image.rect();
    if (area.isEmpty()) return;
    // Images in other formats are left unchanged.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    if (mark.kind == MarkKind::Pixelate)
        pixelate(image, area, pixelBlockSize(mark), mark.seed);
    else
        blur(image, area, blurRadius(mark));
}

} // namespace workspace::annotate
