/*
 * Finds the EXIF orientation value (1 to 8) of a JPEG, PNG or WebP file and turns an image to
 * match it. exifOrientation looks at the first 12 bytes to pick the format. The format's walker
 * then skips segments or chunks until it reaches the EXIF block, and tiffOrientation reads the
 * orientation entry from the block's first directory. A missing block, malformed data, a short
 * read or a hit size or count limit each give 1, the value that leaves the picture unchanged.
 */
#include "workspace/ExifOrientation.h"

#include <QBuffer>
#include <QIODevice>
#include <QTransform>

namespace workspace {

namespace {

// An EXIF block larger than this is not read: the orientation sits in its first directory.
constexpr qint64 kMaxExifBytes = 256 * 1024;
// Segments or chunks looked at before giving up on finding the block.
constexpr int kMaxSegments = 4096;

quint32 big16(const uchar* p) {
    return quint32(p[0]) << 8 | p[1];
}
quint32 big32(const uchar* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
quint32 little32(const uchar* p) {
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// A short read fails, so a truncated header never yields half-read bytes.
bool readExactly(QIODevice& file, char* into, qint64 size) {
    return file.read(into, size) == size;
}

QByteArray readBlock(QIODevice& file, qint64 size) {
    // Sizes of zero or less, or above 256 KiB, give an empty block without reading, and
    // tiffOrientation then answers 1.
    if (size <= 0 || size > kMaxExifBytes) return {};
    QByteArray block = file.read(size);
    return block.size() == size ? block : QByteArray();
}

// An EXIF block starts with "Exif\0\0" in JPEG files and often in WebP ones too.
QByteArray withoutExifHeader(const QByteArray& block) {
    static const QByteArray header("Exif\0\0", 6);
    return block.startsWith(header) ? block.mid(6) : block;
}

int jpegOrientation(QIODevice& file) {
    for (int i = 0; i < kMaxSegments; ++i) {
        uchar marker[2];
        // Every segment must begin with 0xff; anything else ends the search with 1.
        if (!readExactly(file, reinterpret_cast<char*>(marker), 2) || marker[0] != 0xff) return 1;
        if (marker[1] == 0xff) { // fill byte
            // Stepping back one byte makes the second 0xff the start of the next marker: for FF FF
            // E1, the next read gets FF E1.
            file.seek(file.pos() - 1);
            continue;
        }
        // Image data or its end: every APP segment lies before.
        if (marker[1] == 0xda || marker[1] == 0xd9) return 1;
        // TEM and the restart markers carry no length field, so nothing follows them to skip.
        if (marker[1] == 0x01 || (marker[1] >= 0xd0 && marker[1] <= 0xd7)) continue;
        uchar length[2];
        if (!readExactly(file, reinterpret_cast<char*>(length), 2)) return 1;
        // The length counts its own two bytes: 0x0010 leaves 14 bytes of body.
        const qint64 body = qint64(big16(length)) - 2;
        if (body < 0) return 1;
        if (marker[1] == 0xe1 && body >= 6) {
            const QByteArray block = readBlock(file, body);
            if (block.startsWith(QByteArray("Exif\0\0", 6))) return tiffOrientation(block.mid(6));
            // When readBlock returned nothing, the body is skipped by seeking; a block that was
            // read has already moved the position past it.
            if (block.isEmpty() && !file.seek(file.pos() + body)) return 1;
            continue;
        }
        if (!file.seek(file.pos() + body)) return 1;
    }
    return 1;
}

int pngOrientation(QIODevice& file) {
    // Chunks start after the 8-byte signature; each has a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC.
    if (!file.seek(8)) return 1;
    for (int i = 0; i < kMaxSegments; ++i) {
        uchar head[8];
        if (!readExactly(file, reinterpret_cast<char*>(head), 8)) return 1;
        const qint64 length = big32(head);
        const QByteArray type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "eXIf") return tiffOrientation(withoutExifHeader(readBlock(file, length)));
        if (type == "IEND") return 1;
        if (!file.seek(file.pos() + length + 4)) return 1; // data and CRC
    }
    return 1;
}

int webpOrientation(QIODevice& file) {
    // The first 12 bytes are "RIFF", the file size and "WEBP"; chunks follow, each with a FourCC
    // and a little-endian size.
    if (!file.seek(12)) return 1;
    for (int i = 0; i < kMaxSegments; ++i) {
        uchar head[8];
        if (!readExactly(file, reinterpret_cast<char*>(head), 8)) return 1;
        const qint64 length = little32(head + 4);
        if (QByteArray(reinterpret_cast<const char*>(head), 4) == "EXIF")
            return tiffOrientation(withoutExifHeader(readBlock(file, length)));
        // Odd sizes are followed by one pad byte: a length of 13 skips 14 bytes.
        if (!file.seek(file.pos() + length + (length & 1))) return 1; // chunks are padded to even sizes
    }
    return 1;
}

} // namespace

int tiffOrientation(const QByteArray& tiff) {
    const auto* p = reinterpret_cast<const uchar*>(tiff.constData());
    const qsizetype size = tiff.size();
    if (size < 8) return 1;
    const bool little = p[0] == 'I' && p[1] == 'I';
    if (!little && !(p[0] == 'M' && p[1] == 'M')) return 1;
    auto u16 = [&](qsizetype at) -> quint32 {
        return little ? quint32(p[at]) | quint32(p[at + 1]) << 8 : big16(p + at);
    };
    auto u32 = [&](qsizetype at) -> quint32 { return little ? little32(p + at) : big32(p + at); };
    // Both byte orders must be followed by 42, read in that order.
    if (u16(2) != 42) return 1;
    const quint32 ifd = u32(4);
    // The directory offset must lie past the 8-byte header, and its 2-byte entry count must fit in
    // the block.
    if (ifd < 8 || qsizetype(ifd) + 2 > size) return 1;
    const quint32 count = u16(ifd);
    for (quint32 k = 0; k < count; ++k) {
        // Entries are 12 bytes each after the count: tag, type, count and value. With ifd 8, the
        // entry at k = 1 starts at byte 22.
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(k) * 12;
        if (entry + 12 > size) return 1;
        if (u16(entry) != 0x0112) continue;
        // A SHORT held in the entry itself.
        if (u16(entry + 2) != 3) return 1;
        // A SHORT value is held in the first two bytes of the 4-byte value field.
        const quint32 value = u16(entry + 8);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

int exifOrientation(QIODevice& file) {
    if (!file.seek(0)) return 1;
    const QByteArray magic = file.read(12);
    if (magic.startsWith("\xff\xd8")) {
        // Walking starts just after the two start-of-image bytes.
        file.seek(2);
        return jpegOrientation(file);
    }
    if (magic.startsWith("\x89PNG\r\n\x1a\n")) return pngOrientation(file);
    // The size test makes mid(8) exactly four bytes, so a 10-byte file cannot match.
    if (magic.size() == 12 && magic.startsWith("RIFF") && magic.mid(8) == "WEBP")
        return webpOrientation(file);
    return 1;
}

int exifOrientation(const QByteArray& fileBytes) {
    QBuffer buffer;
    buffer.setData(fileBytes);
    if (!buffer.open(QIODevice::ReadOnly)) return 1;
    return exifOrientation(buffer);
}

QImage orientedImage(const QImage& image, int orientation) {
    // With y pointing down, rotate(90) turns the picture clockwise; case 8 uses 270, a quarter
    // turn the other way.
    const QTransform quarter = QTransform().rotate(90); // clockwise on the screen
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        // Mirroring both ways gives a half turn.
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5: // mirrored about the top-left to bottom-right diagonal
        return image.transformed(quarter).mirrored(true, false);
    case 6:
        return image.transformed(quarter);
    case 7: // mirrored about the other diagonal
        return image.transformed(quarter).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

} // namespace workspace
