#pragma once

#include <QImage>
#include <QRegion>

class QPainter;

namespace workspace {

// Draws the part `region` (control coordinates) of `picture` stretched over a control of `controlSize`,
// each control pixel taking the picture pixel that pictureCoordinate() names, so what is shown and what
// the pointer addresses always agree. Work is proportional to the region, never to the zoomed size.
void paintStretched(QPainter& painter, const QImage& picture, QSize controlSize, const QRegion& region);

} // namespace workspace
