/*
 * Picks where an unnamed recording goes: a fixed folder under the program's paths, and in it a
 * date-stamped name that no file uses yet, with " (2)", " (3)" and so on added before the
 * extension.
 */
#include "record/RecordTarget.h"

#include "core/AppPaths.h"
#include "core/DateStamp.h"

#include <QFileInfo>

namespace record {

QString recordingFolder() {
    return core::AppPaths::path(QStringLiteral("개별저장/캡쳐동영상"));
}

QString newRecordingPath(const QString& folder, const QString& extension) {
    const QString stamp = core::DateStamp();
    QString path = folder + QLatin1Char('/') + stamp + extension;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + stamp + QStringLiteral(" (%1)").arg(n) + extension;
    return path;
}

} // namespace record
