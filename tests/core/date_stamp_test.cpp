/*
 * Checks DateStamp's fixed-width 12-hour stamp and ZeroPad's keep-the-last-digits padding.
 */
#include "core/DateStamp.h"
#include "core/ZeroPad.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Hour 0 prints as AM 12 and hour 12 as PM 12. The year is padded to four digits.
TEST(DateStamp, TwelveHourClockWithAmPm) {
    struct Case {
        QDate date;
        QTime time;
        const char* expected;
    } cases[] = {
        {{2025, 3, 14}, {14, 5, 9}, "2025-03-14 PM 02-05-09"},
        {{2025, 1, 9}, {0, 7, 3}, "2025-01-09 AM 12-07-03"},
        {{2025, 5, 2}, {9, 30, 5}, "2025-05-02 AM 09-30-05"},
        {{2025, 1, 1}, {12, 0, 0}, "2025-01-01 PM 12-00-00"},
        {{2025, 1, 1}, {11, 59, 59}, "2025-01-01 AM 11-59-59"},
        {{2024, 12, 31}, {23, 59, 59}, "2024-12-31 PM 11-59-59"},
        {{2025, 1, 1}, {13, 0, 0}, "2025-01-01 PM 01-00-00"},
        {{999, 2, 3}, {1, 2, 3}, "0999-02-03 AM 01-02-03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::DateStamp(QDateTime(c.date, c.time)), QString(c.expected)) << c.expected;
}

TEST(DateStamp, HoldsNoCharacterFileNamesForbid) {
    const QString stamp = core::DateStamp();
    // With no argument the stamp uses the current time. Its length is fixed at 10 for the date, 1
    // space, 2 for AM/PM, 1 space and 8 for the time: 22 characters.
    EXPECT_EQ(stamp.size(), 22);
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        EXPECT_FALSE(stamp.contains(bad)) << stamp.toStdString();
}

// Only the last digits are kept, so 12345 at 4 digits gives 2345. A width of zero or less gives an
// empty string. The sign goes before the padded magnitude. The minimum qint64,
// -9223372036854775808, must give -5808 without overflowing.
TEST(ZeroPad, LastDigitsPaddedWithZeros) {
    struct Case {
        qint64 n;
        int digits;
        const char* expected;
    } cases[] = {
        {7, 4, "0007"},
        {12345, 4, "2345"},
        {0, 4, "0000"},
        {9999, 4, "9999"},
        {10000, 4, "0000"},
        {1, 1, "1"},
        {42, 0, ""},
        {5, -3, ""},
        {-7, 4, "-0007"},
        {123, 6, "000123"},
        {std::numeric_limits<qint64>::min(), 4, "-5808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::ZeroPad(c.n, c.digits), QString(c.expected)) << c.n << " " << c.digits;
}

} // namespace
