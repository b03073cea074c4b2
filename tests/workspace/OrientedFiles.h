#pragma once

// Picture files that ask for an EXIF orientation, built byte by byte, and the upright picture each
// must show. The stored pixels are laid out by the orientation rules written out here, independently
// of the program's own transform.
#include "PictureFiles.h"

#include <QtEndian>

// A picture of 3 × 2 blocks of 16 px in clearly different colours: which way up it shows is plain.
inline QImage uprightBlocks() {
    const QRgb colours[2][3] = {{qRgb(230, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 230)},
                                {qRgb(240, 220, 20), qRgb(20, 20, 20), qRgb(240, 240, 240)}};
    QImage img(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            img.setPixel(x, y, colours[y / 16][x / 16]);
    return img;
}

// The stored picture that shows as `upright` under `orientation`: displayed (x, y) comes from the
// stored pixel the orientation names.
inline QImage storedFor(const QImage& upright, int orientation) {
    const int w = upright.width(), h = upright.height();
    const bool swapped = orientation >= 5;
    const int sw = swapped ? h : w, sh = swapped ? w : h; // stored size
    QImage stored(sw, sh, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QPoint s;
            switch (orientation) {
            case 2:
                s = {sw - 1 - x, y};
                break;
            case 3:
                s = {sw - 1 - x, sh - 1 - y};
                break;
            case 4:
                s = {x, sh - 1 - y};
                break;
            case 5:
                s = {y, x};
                break;
            case 6:
                s = {y, sh - 1 - x};
                break;
            case 7:
                s = {sw - 1 - y, sh - 1 - x};
                break;
            case 8:
                s = {sw - 1 - y, x};
                break;
            default:
                s = {x, y};
                break;
            }
            stored.setPixel(s, upright.pixel(x, y));
        }
    return stored;
}

// A TIFF structure with one directory holding the orientation tag, in either byte order.
inline QByteArray tiffWithOrientation(int orientation, bool littleEndian) {
    QByteArray t(8 + 2 + 12 + 4, '\0');
    auto* p = reinterpret_cast<uchar*>(t.data());
    auto put16 = [&](int at, quint16 v) {
        littleEndian ? qToLittleEndian(v, p + at) : qToBigEndian(v, p + at);
    };
    auto put32 = [&](int at, quint32 v) {
        littleEndian ? qToLittleEndian(v, p + at) : qToBigEndian(v, p + at);
    };
    p[0] = p[1] = littleEndian ? 'I' : 'M';
    put16(2, 42);
    put32(4, 8);
    put16(8, 1);       // one entry
    put16(10, 0x0112); // orientation
    put16(12, 3);      // SHORT
    put32(14, 1);
    put16(18, quint16(orientation));
    return t;
}

// A JPEG file with an APP1 EXIF block right after its start marker.
inline QByteArray jpegWithOrientation(const QImage& stored, int orientation) {
    const QByteArray jpeg = encodeJpeg(stored, false, 95);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiffWithOrientation(orientation, false);
    QByteArray app1("\xff\xe1", 2);
    app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xff)).append(body);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// A PNG file with an eXIf chunk before its image data (the chunk's CRC is not checked by readers of
// ancillary chunks we use, but is written correctly anyway).
inline QByteArray pngWithOrientation(const QImage& stored, int orientation) {
    const QByteArray png = encodeAs(stored, "PNG");
    const QByteArray data = tiffWithOrientation(orientation, true);
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), reinterpret_cast<uchar*>(chunk.data()));
    const QByteArray typed = QByteArray("eXIf") + data;
    quint32 crc = 0xffffffffu;
    for (char c : typed) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray crcBytes(4, '\0');
    qToBigEndian(crc ^ 0xffffffffu, reinterpret_cast<uchar*>(crcBytes.data()));
    chunk += typed + crcBytes;
    const int afterHeader = 8 + 25; // signature, IHDR
    return png.left(afterHeader) + chunk + png.mid(afterHeader);
}
