#pragma once

#include "data/AddressTables.h"
#include "data/Database.h"

#include <QList>
#include <QString>

#include <functional>

namespace messaging::addressbook {

// "자료입력" is refused once the address book holds more rows than this.
inline constexpr int kDataEntryRowLimit = 50;

// A number can be sent to when it starts with the mobile prefix "01" (dashes after it are fine).
inline bool isSendable(const QString& hp) {
    return hp.startsWith(QLatin1String("01"));
}

// What filling the send targets did.
struct TargetFill {
    data::Result result;
    int copied = 0;
    QList<qint64> skipped; // address rows (row keys) whose number is not sendable
};

// Called after each row of a long walk with the position to show.
using ProgressStep = std::function<void(int position)>;

// The address book's work on the tables, apart from any window: the sequence counter, deletions,
// the send targets and the nearest-row lookup of the search.
class AddressBookData {
public:
    explicit AddressBookData(data::Database& db)
        : db_(db) {}

    // The number of a new address row: the counter plus one, stored back as the new counter.
    data::Outcome<int> numberNewRow();
    // Sets the counter back to the highest number in use (0 for an empty book).
    data::Result resetCounter();
    // Deletes the rows with `ids` in one edit, then sets the counter back.
    data::Result removeRows(const QList<qint64>& ids, const ProgressStep& step = {});

    // Empties `Member2` and copies into it, in the given order, every row with a sendable number;
    // when none was copied the blank row stands for "no targets".
    TargetFill fillTargets(const QList<data::MemberRow>& rows, const ProgressStep& step = {});
    // True when `Member2` is the blank row alone.
    data::Outcome<bool> targetsAreBlank();
    // The log lines written before the MMS window opens.
    data::Outcome<QString> filledCountLine();   // after a fill from selected rows
    data::Outcome<QString> allCountLine();      // after a fill from every row
    data::Outcome<QString> previousCountLine(); // the targets of the last fill, unchanged

    // Position, in `order`, of the first row whose field equals or sorts after `text` (the last row
    // when none does; -1 for an empty book).
    data::Outcome<int> nearestRow(data::MemberOrder order, const QString& text);

private:
    data::Outcome<QString> countLine(const QString& prefix, bool blankCountsAsZero);

    data::Database& db_;
};

} // namespace messaging::addressbook
