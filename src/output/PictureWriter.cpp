#include "output/PictureWriter.h"

#include "core/SafeFileWriter.h"
#include "output/JpegEncoder.h"

#include <QBuffer>
#include <QFileInfo>

namespace output {

QString fileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

PictureFormat formatForName(const workspace::Picture& picture, const QString& path) {
    if (picture.isJpeg()) return PictureFormat::Jpeg;
    QString ext = fileExtension(path);
    if (ext.isEmpty()) ext = QStringLiteral(".jpg");
    return ext == QLatin1String(".jpg") ? PictureFormat::Jpeg : PictureFormat::Bmp;
}

QByteArray encodePicture(const workspace::Picture& picture, PictureFormat format) {
    if (picture.isJpeg()) return picture.jpegData();
    if (picture.isEmpty()) return {};
    if (format == PictureFormat::Jpeg) return encodeJpeg(picture.image());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.image().save(&buffer, "BMP")) return {};
    return bytes;
}

WriteResult writeBatchJpeg(const workspace::Picture& picture, const QString& path, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return WriteResult::Failed;
    };
    if (picture.isJpeg() && picture.jpegData().isEmpty()) return WriteResult::InvalidPicture;
    const QByteArray bytes = encodePicture(picture, PictureFormat::Jpeg);
    if (bytes.isEmpty())
        return fail(picture.isEmpty() ? QStringLiteral("the picture is empty")
                                      : QStringLiteral("the picture is too large for JPEG"));
    const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, bytes);
    return written ? WriteResult::Written : fail(written.error);
}

} // namespace output
