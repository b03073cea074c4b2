#include "app/ShippedFiles.h"

#include "core/AppPaths.h"
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace app {

void installShippedFiles() {
    const QString root = QStringLiteral(":/shipped");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = core::AppPaths::path(source.mid(root.size() + 1));
        if (QFileInfo::exists(target)) continue;
        core::ForceFolder(QFileInfo(target).path());
        QFile shipped(source);
        if (!shipped.open(QIODevice::ReadOnly)) continue;
        // A copy cut short by a full disk is never left behind: the next start tries again.
        if (core::SafeFileWriter::write(target, shipped.readAll()))
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace app
