/*
 * Adapts writeFileSafely to Qt: the path becomes file-system bytes and the UTF-8 error becomes a
 * QString.
 */
#include "core/SafeFileWriter.h"

#include "core/plain/FileWrite.h"

#include <QFile>

namespace core {

SafeFileWriter::Result SafeFileWriter::write(const QString& path, QByteArrayView bytes) {
    const FileWriteResult written =
        writeFileSafely(QFile::encodeName(path).toStdString(), bytes.data(), size_t(bytes.size()));
    return {written.ok, QString::fromUtf8(written.error)};
}

} // namespace core
