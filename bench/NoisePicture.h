#pragma once

// A picture of noise that neither compresses nor caches well, the same on every run.
#include <QImage>

inline QImage noisePicture(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (seed >> 8);
        }
    }
    return img;
}
