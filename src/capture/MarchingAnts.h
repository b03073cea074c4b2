#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>
#include <QtGlobal>
#include <functional>

// The arithmetic of the area overlay's marching frame, kept free of any window so it can be checked
// pixel by pixel.
namespace capture::ants {

// The phase every new overlay starts with.
inline constexpr quint8 kStartPhase = 128;

// The phase of the next timer tick: two bit positions down, and from the lowest back to 128
// (128, 32, 8, 2, 128, ...).
quint8 nextPhase(quint8 phase);

// The running pattern before the next frame pixel: one bit position up within the byte, wrapping
// from the top bit to 1.
quint8 nextBits(quint8 bits);

// Bits 5, 6 and 7 paint red, the others white.
bool isRed(quint8 bits);

// Visits every point of the line from `from` towards `to` as a digital differential analyser does,
// the end point left out; a line from a point to itself visits nothing.
void lineDDA(QPoint from, QPoint to, const std::function<void(QPoint)>& visit);

struct AntPixel {
    QPoint pos;
    bool red = false;

    friend bool operator==(const AntPixel&, const AntPixel&) = default;
};

// The frame between the press point `start` and the drag point `end`, in drawing order: along the top
// from start, down the end side, back along the bottom and up the start side, each line without its
// end point. The pattern starts at `phase` and runs on from one line into the next.
QVector<AntPixel> frame(QPoint start, QPoint end, quint8 phase);

// The rectangle spanned by two points, both included as pixels.
QRect orderedRect(QPoint a, QPoint b);

// The pixels to repaint to take a frame off the screen: a band from one pixel outside to one pixel
// inside the frame's lines. The inside of the rectangle is left alone.
QRegion eraseBand(QPoint start, QPoint end);

// The pixels a frame covers (its four lines).
QRegion outline(QPoint start, QPoint end);

} // namespace capture::ants
