/*
 * Writes through QSaveFile, so the target is replaced only if commit succeeds; a short write or
 * flush error throws the temporary copy away.
 */
#include "web/PageTextFile.h"

#include <QSaveFile>

namespace web {

bool writePageTextFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace web
