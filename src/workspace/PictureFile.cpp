#include "workspace/PictureFile.h"

#include "core/OutsideFile.h"
#include "workspace/ExifOrientation.h"
#include "workspace/JpegDecoder.h"
#include "workspace/PictureMemory.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace workspace {

namespace {

PictureLoad failed(const QString& why) {
    PictureLoad load;
    load.error = why;
    return load;
}

PictureLoad loadJpeg(const QString& path, const LoadProgress& progress) {
    // The compressed bytes stay with the picture, so a file beyond the budget is refused.
    core::OutsideFile file = core::OutsideFile::read(path, pictureByteBudget());
    if (!file.ok())
        return failed(file.status == core::OutsideFile::Status::TooLarge ? QStringLiteral("file too large")
                                                                         : file.reason);
    const QByteArray data = std::move(file.bytes);
    QString error;
    QImage image = decodeJpeg(data, progress, &error);
    if (image.isNull()) return failed(error);
    // The compressed data keeps its orientation tag, so a saved copy shows the same way elsewhere.
    if (const int orientation = exifOrientation(data); orientation != 1) {
        image = orientedImage(image, orientation);
        if (image.isNull()) return failed(QStringLiteral("picture cannot be turned"));
    }
    PictureLoad load;
    load.picture = Picture::fromJpeg(data, std::move(image));
    load.ok = true;
    return load;
}

quint32 little32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}

// Qt's reader shows a cut-off bitmap with its missing rows blank; a file that ends before its pixels
// do is damaged, so the uncompressed layouts are measured against the file's length first.
bool bitmapTruncated(const QByteArray& bytes) {
    const QByteArray head = bytes.left(34);
    if (head.size() < 30 || !head.startsWith("BM")) return false; // the reader reports these itself
    const quint32 pixelsAt = little32(head, 10);
    const quint32 infoSize = little32(head, 14);
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = quint16(little32(head, 18));
        height = quint16(little32(head, 18) >> 16);
        bitsPerPixel = quint16(little32(head, 22) >> 16);
    } else {
        if (head.size() < 34) return true;
        width = qint32(little32(head, 18));
        height = qint32(little32(head, 22));
        bitsPerPixel = quint16(little32(head, 26) >> 16);
        compression = little32(head, 30);
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed || width <= 0 || bitsPerPixel <= 0) return false;
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return qint64(pixelsAt) + stride * qAbs(height) > bytes.size();
}

// Qt's WebP reader shows what a cut-off file holds; the RIFF header says how long the file must be.
bool webpTruncated(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF")) return false; // the reader reports these itself
    return qint64(little32(bytes, 4)) + 8 > bytes.size();
}

// Bitmap, PNG and WebP files through Qt's readers, the format fixed by the extension.
PictureLoad loadWithReader(const QString& path, const QByteArray& format) {
    // An uncompressed bitmap holds at most four bytes a pixel plus its header and palette; PNG and WebP
    // files are smaller than their pixels.
    core::OutsideFile file = core::OutsideFile::read(path, pictureByteBudget() + 1024 * 1024);
    if (!file.ok())
        return failed(file.status == core::OutsideFile::Status::TooLarge ? QStringLiteral("file too large")
                                                                         : file.reason);
    if (format == "bmp" && bitmapTruncated(file.bytes))
        return failed(QStringLiteral("file ends before its pixels do"));
    if (format == "webp" && webpTruncated(file.bytes)) return failed(QStringLiteral("file ends early"));
    const int orientation = exifOrientation(file.bytes);
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return failed(reader.errorString());
    if (!pictureFits(size)) return failed(QStringLiteral("picture exceeds the memory budget"));
    QImage image;
    {
        const ReaderLimitScope limit;
        if (!reader.read(&image)) return failed(reader.errorString());
    }
    if (orientation != 1) image = orientedImage(image, orientation);
    PictureLoad load;
    load.picture = Picture::fromBitmap(image);
    if (load.picture.isEmpty() && !image.isNull())
        return failed(QStringLiteral("picture cannot be converted"));
    load.ok = true;
    return load;
}

} // namespace

PictureFileKind pictureFileKind(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return PictureFileKind::Jpeg;
    if (suffix == QLatin1String("bmp")) return PictureFileKind::Bitmap;
    if (suffix == QLatin1String("png")) return PictureFileKind::Png;
    if (suffix == QLatin1String("webp")) return PictureFileKind::WebP;
    return PictureFileKind::Unsupported;
}

PictureLoad loadPictureFile(const QString& path, const LoadProgress& progress) {
    switch (pictureFileKind(path)) {
    case PictureFileKind::Jpeg:
        return loadJpeg(path, progress);
    case PictureFileKind::Bitmap:
        return loadWithReader(path, QByteArrayLiteral("bmp"));
    case PictureFileKind::Png:
        return loadWithReader(path, QByteArrayLiteral("png"));
    case PictureFileKind::WebP:
        return loadWithReader(path, QByteArrayLiteral("webp"));
    case PictureFileKind::Unsupported:
        break;
    }
    return failed(QStringLiteral("unsupported file type"));
}

} // namespace workspace
