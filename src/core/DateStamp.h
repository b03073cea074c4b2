#pragma once

#include <QDateTime>
#include <QString>

namespace core {

// The default name of saved pictures and page texts and the sub-folder of a batch save:
// "2025-03-14 PM 02-05-09" for 14:05:09 on 14 March 2025 (12-hour clock, 00:xx is "AM 12").
// Holds no character that file names forbid.
QString DateStamp(const QDateTime& when);

// DateStamp of the current local time.
QString DateStamp();

} // namespace core
