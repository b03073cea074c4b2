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

} // namespace workspace
