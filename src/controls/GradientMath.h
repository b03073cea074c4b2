#pragma once

// Colour and geometry arithmetic of the gradient panel and the title strip, kept free of painting so every
// rule can be checked with plain tables.

#include "controls/ControlTypes.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <array>
#include <optional>

namespace controls {

// Nearest integer of num / den, halves away from zero (den > 0).
int roundDiv(long long num, long long den);

// One channel of step k of n from begin to end: begin + (end - begin) * k / n, rounded.
// A gradient of zero steps (n <= 0) stays at begin instead of dividing by zero.
int stepChannel(int begin, int end, int k, int n);
// The same per red, green and blue; alpha is always opaque.
QColor stepColor(const QColor& begin, const QColor& end, int k, int n);

// ---- gradient panel (TKPanelMvGrad) ----

constexpr int kStripeCount = 256;    // gsHorizontal, gsVertical
constexpr int kEllipseCount = 156;   // gsElliptic
constexpr int kRectangleCount = 256; // gsRectangle

// Edge k of count equal parts of extent: k * extent / count, rounded.
int roundedEdge(int k, int extent, int count);
// Stripe k of 256: a vertical stripe across the width (gsHorizontal) or a horizontal band down the
// height (gsVertical). Empty when the panel is narrower than 256 pixels and the rounding folds it away.
QRect stripeRect(TGradientStyle style, QSize panel, int k);
// The k-th filled rectangle of gsRectangle: every side inset by k times half the width (or height) / 255,
// so rectangle 0 is the whole panel and the last one has shrunk to the centre.
QRect rectangleStep(QSize panel, int k);
// The bounding box of the k-th ellipse of gsElliptic: the panel grown by a quarter of its size on every
// side, then every side moved inwards by k times three quarters of the size / 155. Not rounded: on a panel
// a pixel or two high a rounded box loses its growth and the first ellipse no longer covers the panel.
QRectF ellipseStep(QSize panel, int k);

// ---- title strip (TGradPan) ----

constexpr int kGradPanBands = 100;
constexpr int kGradPanEdgeZone = 6;

using GradPanColorTable = std::array<QColor, kGradPanBands>;
// Entry i = from + (to - from) * i / 100 per channel, rounded; entry 99 is one step short of `to`.
GradPanColorTable gradPanColorTable(const QColor& from, const QColor& to);

// Edge of band i of 100 over extent. A pixel row belongs to the band its top edge falls in, so the edge is
// i * extent / 100 rounded up; bands thinner than a pixel come out empty.
int gradPanBandEdge(int i, int extent);

// How one of the band effects lays out its 100 bands.
struct BandPlan {
    bool alongY;   // horizontal bands stacked down the height (else vertical stripes across the width)
    bool reversed; // the table runs from ColorEnd to ColorStart
    bool inOut;    // bands take the table entries 1, 3, ... 99, then 98, 96, ... 0
};
// No plan for bdFlat and the two image effects.
std::optional<BandPlan> bandPlan(TBackGroundEffect effect);
// The table entry painted in band `band` (0..99).
int bandEntry(bool inOut, int band);

// Image effects: m is the margin kept clear of the bevels when Ctl3D is set.
int imageMargin(bool ctl3d, int bevelWidth, int borderWidth);
QRect stretchTarget(QSize panel, int m);
QList<QPoint> tileOrigins(QSize panel, QSize picture, int m);

// Where along its reading direction a line of text hangs from its reference point.
enum class TextAnchor { Start, End, Centre };
struct TextPlacement {
    int x = 0;
    int y = 0;
    TextAnchor anchor = TextAnchor::Start;
    bool operator==(const TextPlacement&) const = default;
};
// The caption's reference point. e = border width + bevel width; t = height of a text line. For unturned
// text (x, y) is the top of the line; for turned text it is the corner of the line box on its ascent side.
TextPlacement gradPanTextPosition(TTextRotation rotation, TAlignment alignment, TVertAlign vertAlign,
                                  int width, int height, int e, int t);

// One pass of a text effect: the text drawn at an offset in one of three colours.
struct TextStroke {
    enum Ink { Shadow, Black, Text };
    int dx = 0;
    int dy = 0;
    Ink ink = Text;
    bool operator==(const TextStroke&) const = default;
};
QList<TextStroke> textEffectStrokes(TTextEffect effect);

// Hit test of the title strip, checked in this order (z = edge zone).
enum class GradPanHit {
    TopLeft,
    BottomLeft,
    Left,
    TopRight,
    BottomRight,
    Right,
    Top,
    Bottom,
    Caption,
    Nowhere
};
GradPanHit gradPanHitTest(int x, int y, int width, int height, bool moveable, int zone = kGradPanEdgeZone);
// The geometry of a strip dragged by `delta` from `start`, grabbed at `hit`: the caption moves it, an edge
// or corner moves only that edge or corner. No side is pulled past its opposite one beyond `minimum`.
QRect dragGeometry(const QRect& start, GradPanHit hit, QPoint delta, QSize minimum);

} // namespace controls
