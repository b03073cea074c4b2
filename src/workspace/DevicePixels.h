#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>
#include <cmath>

// Conversions between a widget's logical coordinates and the device pixels of its screen. Pictures of
// the screen are in device pixels; on a scaled desktop (ratio 2, say) a widget that shows one pixel of
// a picture per device pixel works in device pixels and converts only where Qt wants logical ones.
namespace workspace::devicepx {

// Smallest logical size that holds `device` pixels.
inline QSize toLogical(QSize device, qreal ratio) {
    return {int(std::ceil(device.width() / ratio - 1e-9)), int(std::ceil(device.height() / ratio - 1e-9))};
}

// Smallest logical rectangle that covers the device rectangle `device`.
inline QRect toLogical(const QRect& device, qreal ratio) {
    if (ratio == 1.0 || device.isEmpty()) return device;
    const int left = int(std::floor(device.left() / ratio + 1e-9));
    const int top = int(std::floor(device.top() / ratio + 1e-9));
    const int right = int(std::ceil((device.right() + 1) / ratio - 1e-9));
    const int bottom = int(std::ceil((device.bottom() + 1) / ratio - 1e-9));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

inline QRegion toLogical(const QRegion& device, qreal ratio) {
    if (ratio == 1.0) return device;
    QRegion out;
    for (const QRect& r : device)
        out += toLogical(r, ratio);
    return out;
}

// Device pixels covered by the logical rectangle `logical`.
inline QRect toDevice(const QRect& logical, qreal ratio) {
    if (ratio == 1.0 || logical.isEmpty()) return logical;
    const int left = int(std::floor(logical.left() * ratio + 1e-9));
    const int top = int(std::floor(logical.top() * ratio + 1e-9));
    const int right = int(std::ceil((logical.right() + 1) * ratio - 1e-9));
    const int bottom = int(std::ceil((logical.bottom() + 1) * ratio - 1e-9));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

inline QRegion toDevice(const QRegion& logical, qreal ratio) {
    if (ratio == 1.0) return logical;
    QRegion out;
    for (const QRect& r : logical)
        out += toDevice(r, ratio);
    return out;
}

// The device pixel under a logical position.
inline QPoint toDevice(QPointF logical, qreal ratio) {
    return {int(std::floor(logical.x() * ratio + 1e-9)), int(std::floor(logical.y() * ratio + 1e-9))};
}

} // namespace workspace::devicepx
