/*
 * Picks a picture format from a file name and turns pictures into file bytes. formatForName
 * chooses the format, encodePicture makes the bytes and returns stored JPEG data unchanged when it
 * already fits, and writeBatchJpeg joins encoding with the checked file writer for the batch save.
 * It keeps a JPEG picture with no data apart from a real failure.
 */
#include "output/PictureWriter.h"

#include "core/SafeFileWriter.h"
#include "output/JpegEncoder.h"
#include "output/PngEncoder.h"

#include <QBuffer>
#include <QFileInfo>

namespace output {

QString fileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Only the file name is searched, so dots in folder names never count: "a.tar.gz" gives ".gz",
    // a name with no dot gives an empty string.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

std::optional<PictureFormat> formatForExtension(const QString& path) {
    const QString ext = fileExtension(path).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) return PictureFormat::Jpeg;
    if (ext == QLatin1String(".bmp")) return PictureFormat::Bmp;
    if (ext == QLatin1String(".png")) return PictureFormat::Png;
    return std::nullopt;
}

QByteArray encodeImage(const QImage& image, PictureFormat format, int quality) {
    switch (format) {
    case PictureFormat::Jpeg:
        // JPEG uses the multi-threaded encoder here; BMP falls through to Qt's BMP writer below.
        return encodeJpegParallel(image, quality);
    case PictureFormat::Png:
        return encodePng(image);
    case PictureFormat::Bmp:
        break;
    }
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) return {};
    return bytes;
}

PictureFormat formatForName(const workspace::Picture& picture, const QString& path) {
    // A name with no extension means JPEG; an unknown extension follows the picture: JPEG if it
    // holds JPEG data, otherwise BMP.
    if (fileExtension(path).isEmpty()) return PictureFormat::Jpeg;
    if (const std::optional<PictureFormat> named = formatForExtension(path)) return *named;
    return picture.isJpeg() ? PictureFormat::Jpeg : PictureFormat::Bmp;
}

QByteArray encodePicture(const workspace::Picture& picture, PictureFormat format) {
    // Stored JPEG bytes are reused as they are, so saving a JPEG as JPEG never encodes it again.
    if (picture.isJpeg() && format == PictureFormat::Jpeg) return picture.jpegData();
    if (picture.isEmpty()) return {};
    if (format == PictureFormat::Jpeg) return encodeJpeg(picture.image());
    return encodeImage(picture.image(), format, kJpegQuality);
}

WriteResult writeBatchJpeg(const workspace::Picture& picture, const QString& path, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return WriteResult::Failed;
    };
    // Such a page yields InvalidPicture, not Failed, so the batch run shows a notice and goes on
    // instead of stopping.
    if (picture.isJpeg() && picture.jpegData().isEmpty()) return WriteResult::InvalidPicture;
    const QByteArray bytes = encodePicture(picture, PictureFormat::Jpeg);
    if (bytes.isEmpty())
        return fail(picture.isEmpty() ? QStringLiteral("the picture is empty")
                                      : QStringLiteral("the picture is too large for JPEG"));
    const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, bytes);
    return written ? WriteResult::Written : fail(written.error);
}

} // namespace output
