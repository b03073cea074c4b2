#pragma once

#include "core/plain/OutsideFile.h"

#include <QByteArray>
#include <QString>

namespace core {

// Every reader of a file from outside the program (favourites, browser bookmarks, report templates,
// usage texts, INI and list files, pictures) reads it through here: without blocking, regular files
// only, and never more than `limit` bytes (see readOutsideFile).
struct OutsideFile {
    using Status = OutsideReadStatus;

    Status status = Status::Failed;
    QByteArray bytes; // the whole file when ok()
    QString reason;   // empty when ok(); otherwise a short Korean reason ("일반 파일이 아닙니다")

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }

    static OutsideFile read(const QString& path, qint64 limit);
};

} // namespace core
