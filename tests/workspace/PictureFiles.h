#pragma once

// Picture files for the loading tests: sound ones in every kind the program reads, and broken ones.
#include "PatternImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

inline QByteArray encodeJpeg(const QImage& image, bool progressive = false, int quality = 90) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return out;
}

inline QByteArray encodeAs(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

// WebP at the writer's top quality, which Qt's plug-in writes without loss.
inline QByteArray encodeLosslessWebP(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100);
    writer.write(image);
    return out;
}

// A JPEG whose frame header claims another size (the scan data stays as it was).
inline QByteArray withFrameSize(QByteArray jpeg, int width, int height) {
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            return jpeg;
        }
    }
    return jpeg;
}

// A bitmap file header claiming `width` × `height` at 24 bits, followed by a few bytes of pixels.
inline QByteArray bitmapHeader(qint32 width, qint32 height) {
    QByteArray b(54, '\0');
    auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = 24;
    return b + QByteArray(16, '\x55');
}

// Overwrites bytes in the middle of the data with noise that contains no marker prefix.
inline QByteArray garbled(QByteArray data, quint32 seed) {
    QRandomGenerator rng(seed);
    for (int i = data.size() / 3; i < data.size() * 2 / 3; i += 3)
        data[i] = char(rng.bounded(0, 0xfe));
    return data;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
