/*
 * Formats a moment as the stamp text; the form without arguments passes the current local time.
 */
#include "core/DateStamp.h"

namespace core {

QString DateStamp(const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    const int hour = time.hour();
    // Hours 0 and 12 become 12: 00:30 gives AM 12, and 13:05 gives PM 01.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QString::asprintf("%04d-%02d-%02d %s %02d-%02d-%02d", date.year(), date.month(), date.day(),
                             hour < 12 ? "AM" : "PM", hour12, time.minute(), time.second());
}

QString DateStamp() {
    return DateStamp(QDateTime::currentDateTime());
}

} // namespace core
