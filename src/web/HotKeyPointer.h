#pragma once

#include <QImage>
#include <QPoint>

namespace web {

// The mouse pointer as the desktop shows it: its picture, the pixel of the picture that points, and
// where it points on the screen. A null image: no pointer could be read.
struct PointerRecord {
    QImage image;
    QPoint hotspot;
    QPoint pos;
};

// The pointer of this moment, as the program under it shows it (an I-beam over text, for example).
PointerRecord ReadPointer();

// Draws `pointer` onto `bitmap` with its hot spot on its screen position (bitmap pixel = screen pixel);
// whatever falls outside the bitmap is cut off. A record without an image draws nothing.
void DrawPointer(QImage& bitmap, const PointerRecord& pointer);
// Draws the current pointer.
void DrawPointer(QImage& bitmap);

// A new picture of the whole primary screen, with the pointer drawn in when `includePointer`.
// A null image when the screen could not be read.
QImage GrabScreen(bool includePointer);

} // namespace web
