#pragma once

#include <QImage>

// The known pixel pattern of the capture tests: every pixel differs from its neighbours.
inline QImage patternImage(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y * 3) & 255));
    return img;
}
