/*
 * Walks the marker segments of a JPEG byte array up to the start of scan. It records the frame
 * marker, the per-component sampling factors and the entries of quantisation table 0, so tests can
 * check how an encoder wrote a file. valid is set only when a frame header came before the scan
 * marker, and input not starting with FF D8 returns at once with valid false.
 */
#pragma once

#include <QByteArray>
#include <QList>

// What the markers of a JPEG file say about how it was encoded.
struct JpegInfo {
    bool valid = false;
    int frameMarker = 0; // 0xC0 baseline, 0xC2 progressive, ...
    int components = 0;
    QList<int> sampling;  // per component: horizontal * 16 + vertical
    QList<int> lumaTable; // quantisation table 0 in zig-zag order

    static JpegInfo of(const QByteArray& b) {
        JpegInfo info;
        // Reads past the end give −1, so truncated input yields odd values rather than reads
        // outside the array.
        auto at = [&b](qsizetype i) { return i < b.size() ? int(uchar(b[i])) : -1; };
        if (at(0) != 0xFF || at(1) != 0xD8) return info;
        qsizetype pos = 2;
        while (pos + 4 <= b.size() && at(pos) == 0xFF) {
            const int marker = at(pos + 1);
            const int length = at(pos + 2) * 256 + at(pos + 3);
            const qsizetype body = pos + 4;
            if (marker == 0xDB) {
                // One DQT segment can hold several tables. The first byte's high nibble is the
                // precision, giving 64 or 128 entry bytes, and its low nibble is the table id.
                // Only id 0 is collected.
                for (qsizetype t = body; t < pos + 2 + length;) {
                    const int precisionAndId = at(t);
                    const int entries = 64 * ((precisionAndId >> 4) + 1);
                    if ((precisionAndId & 15) == 0)
                        for (int k = 0; k < 64; ++k)
                            info.lumaTable << at(t + 1 + k);
                    t += 1 + entries;
                }
            } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC) {
                // SOF markers are C0 to CF except C4, C8 and CC. In the body, the component count
                // follows precision, height and width at offset 5. Each component record is three
                // bytes (id, sampling, table), so +1 is its sampling byte; 2×2 luma gives 0x22 =
                // 34.
                info.frameMarker = marker;
                info.components = at(body + 5);
                for (int c = 0; c < info.components; ++c)
                    info.sampling << at(body + 6 + c * 3 + 1);
            } else if (marker == 0xDA) {
                info.valid = info.frameMarker != 0;
                break;
            }
            // The segment length counts its own two bytes, so the next marker sits at pos + 2 +
            // length.
            pos += 2 + length;
        }
        return info;
    }
};
