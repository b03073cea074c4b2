#pragma once

#include <QImage>
#include <QPainter>

// A frame number drawn as 16 bars (white = 1, black = 0, most significant bit on the left), large
// enough to survive video compression, colour reduction and dithering.
constexpr int kFrameNumberBits = 16;

inline void paintFrameNumber(QPainter& painter, QSize size, int number) {
    const int bar = size.width() / kFrameNumberBits;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    for (int bit = 0; bit < kFrameNumberBits; ++bit)
        if (number & (1 << (kFrameNumberBits - 1 - bit)))
            painter.fillRect(bit * bar, 0, bar, size.height(), Qt::white);
}

inline QImage frameNumberImage(QSize size, int number) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintFrameNumber(painter, size, number);
    return image;
}

// Reads the number back from grey levels (one byte a pixel): the middle of each bar.
inline int readFrameNumber(const uchar* grey, int stride, QSize size) {
    const int bar = size.width() / kFrameNumberBits;
    const int y = size.height() / 2;
    int number = 0;
    for (int bit = 0; bit < kFrameNumberBits; ++bit)
        number = number * 2 + (grey[y * stride + bit * bar + bar / 2] > 128 ? 1 : 0);
    return number;
}
