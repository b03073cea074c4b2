#include "workspace/PictureFile.h"

#include "workspace/JpegDecoder.h"
#include "workspace/PictureMemory.h"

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(file.errorString());
    // The compressed bytes stay with the picture, so a file beyond the budget is refused unread.
    if (file.size() > pictureByteBudget()) return failed(QStringLiteral("file too large"));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    QString error;
    QImage image = decodeJpeg(data, progress, &error);
    if (image.isNull()) return failed(error);
    PictureLoad load;
    load.picture = Picture::fromJpeg(data, std::move(image));
    load.ok = true;
    return load;
}

PictureLoad loadBitmap(const QString& path) {
    QImageReader reader(path, QByteArrayLiteral("bmp"));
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
    return PictureFileKind::Unsupported;
}

PictureLoad loadPictureFile(const QString& path, const LoadProgress& progress) {
    switch (pictureFileKind(path)) {
    case PictureFileKind::Jpeg:
        return loadJpeg(path, progress);
    case PictureFileKind::Bitmap:
        return loadBitmap(path);
    case PictureFileKind::Unsupported:
        break;
    }
    return failed(QStringLiteral("unsupported file type"));
}

} // namespace workspace
