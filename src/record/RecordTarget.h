#pragma once

#include <QString>

namespace record {

// Folder for recordings that were given no name: beside the captured pictures in the personal save
// folder.
QString recordingFolder();

// A date-stamped name in `folder` with `extension` (".mp4") that no file holds yet.
QString newRecordingPath(const QString& folder, const QString& extension);

} // namespace record
