#pragma once

#include <QSize>
#include <cmath>

namespace workspace {

// One side of a zoomed picture: side × percent / 100, the product taken as an integer and the
// division in floating point, rounded to the nearest integer with halves to the even neighbour,
// and never below 1.
inline int zoomedSide(int side, int percent) {
    const long long product = static_cast<long long>(side) * percent;
    const double exact = static_cast<double>(product) / 100.0;
    const double rounded =
        exact - std::floor(exact) == 0.5 ? 2.0 * std::round(exact / 2.0) : std::round(exact);
    return rounded < 1.0 ? 1 : static_cast<int>(rounded);
}

inline QSize zoomedSize(QSize picture, int percent) {
    return {zoomedSide(picture.width(), percent), zoomedSide(picture.height(), percent)};
}

inline long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The picture pixel shown at control coordinate `pos` when a picture side of `pictureSide` pixels is
// stretched over `controlSide` pixels. Positions outside the control map outside the picture alike.
inline int pictureCoordinate(int pos, int controlSide, int pictureSide) {
    if (controlSide <= 0 || pictureSide <= 0 || controlSide == pictureSide) return pos;
    return static_cast<int>(floorDiv(static_cast<long long>(pos) * pictureSide, controlSide));
}

// The first control coordinate that shows picture pixel `coordinate` (the inverse of the above).
inline int controlCoordinate(int coordinate, int controlSide, int pictureSide) {
    if (controlSide <= 0 || pictureSide <= 0 || controlSide == pictureSide) return coordinate;
    return static_cast<int>(-floorDiv(-static_cast<long long>(coordinate) * controlSide, pictureSide));
}

} // namespace workspace
