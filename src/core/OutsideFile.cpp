/*
 * Wraps readOutsideFile for Qt callers. The path is encoded to file-system bytes, the chunks are
 * gathered into a QByteArray, and each failing status gets a short Korean reason.
 */
#include "core/OutsideFile.h"

#include <QFile>
#include <cstring>

namespace core {

OutsideFile OutsideFile::read(const QString& path, qint64 limit) {
    OutsideFile file;
    // A negative limit becomes 0, so only an empty file reads successfully.
    const OutsideReadResult result =
        readOutsideFile(QFile::encodeName(path).toStdString(), size_t(std::max<qint64>(0, limit)),
                        [&file](const char* data, size_t size) { file.bytes.append(data, qsizetype(size)); });
    file.status = result.status;
    switch (result.status) {
    case Status::Ok:
        break;
    case Status::Missing:
        file.reason = QStringLiteral("파일이 없습니다");
        break;
    case Status::NotRegular:
        file.reason = QStringLiteral("일반 파일이 아닙니다");
        break;
    case Status::TooLarge:
        file.reason = QStringLiteral("파일이 너무 큽니다");
        break;
    case Status::Failed:
        file.reason = QString::fromLocal8Bit(std::strerror(result.error));
        break;
    }
    // A failed read may already have appended chunks, so they are dropped.
    if (!file.ok()) file.bytes.clear();
    return file;
}

} // namespace core
