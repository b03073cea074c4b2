#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace text {

// How a screen picture is turned into what the recogniser reads best. Screen text is small (12-19 px
// for the usual 9-14 pt at 96 dpi) and often light on dark; the recogniser was trained on dark print on
// a light page at a much higher resolution.
struct PreparationOptions {
    int scale = 3; // upscale factor (1-4)
};

// The picture in 8-bit grey with dark text on a light background, at its own size: dark themes are
// inverted (decided by the background, the commonest grey level), so are dark panels and bars inside a
// light picture, and rule lines of tables, frames and buttons are painted over with the background so
// they are not read as letters.
QImage normalisedGrey(const QImage& picture);

// Bands of `grey` (from normalisedGrey) that hold ink, top to bottom, each a few pixels taller than its
// ink; blank rows separate them. Neighbouring lines are joined into blocks of about `targetHeight`
// pixels, so work can be shared out in pieces of similar cost without cutting through a line.
QList<QRect> textBlocks(const QImage& grey, int targetHeight);

// One block cut out of `grey`, upscaled by `scale` with smooth filtering.
QImage upscaledBlock(const QImage& grey, const QRect& block, int scale);

} // namespace text
