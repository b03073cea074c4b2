#pragma once

// Painting shared by the gradient panel and the title strip. Everything paints without antialiasing so the
// pixels follow the integer geometry of GradientMath exactly.

#include "controls/ControlTypes.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace controls {

// The gradient panel's background over a surface of `size`, by style.
void paintPanelGradient(QPainter& painter, QSize size, const QColor& begin, const QColor& end,
                        TGradientStyle style);

// The title strip's background over a surface of `size`, by effect. `bitmap` serves the two image effects;
// `margin` is the image margin (see imageMargin).
void paintStripBackground(QPainter& painter, QSize size, TBackGroundEffect effect, const QColor& start,
                          const QColor& end, const QImage& bitmap, int margin);

// `width` nested one-pixel frames starting at `rect`: the left and top lines in `topLeft`, the right and
// bottom lines in `bottomRight` (which also own the top-right and bottom-left corner pixels). Returns the
// rectangle left inside.
QRect paintFrame3D(QPainter& painter, QRect rect, int width, const QColor& topLeft,
                   const QColor& bottomRight);

// Top-left and bottom-right colours of a bevel: raised (and space) light over dark, lowered the other way.
struct BevelColors {
    QColor topLeft;
    QColor bottomRight;
};
BevelColors bevelColors(TPanelBevel bevel, const QColor& highlight, const QColor& shadow);

// A panel-like area: filled with `colour`, then the outer bevel, a frame of `borderWidth` in `colour` and
// the inner bevel, each inside the previous. Returns the client rectangle left inside.
QRect paintBevelledArea(QPainter& painter, QRect rect, const QColor& colour, TPanelBevel outer,
                        TPanelBevel inner, int bevelWidth, int borderWidth, const QColor& highlight,
                        const QColor& shadow);
// The width all of that takes from each side.
int bevelledAreaInset(TPanelBevel outer, TPanelBevel inner, int bevelWidth, int borderWidth);

} // namespace controls
