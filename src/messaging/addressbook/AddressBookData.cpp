/*
 * Does the address book's table work apart from any window, wrapping each change in one db_.write
 * on a named table. It numbers new rows from a counter in Mast, and after deleting rows it resets
 * that counter to the highest number in use. It also refills the Member2 send targets, builds the
 * count lines for the log and finds the row a search should land on. Every method returns a Result
 * or Outcome, and the caller decides how to report a failure.
 */
#include "messaging/addressbook/AddressBookData.h"

#include "data/MessagingTables.h"

#include <QSqlQuery>
#include <QVariant>

namespace messaging::addressbook {

using data::Outcome;
using data::Result;

Outcome<int> AddressBookData::numberNewRow() {
    int next = 0;
    // The counter is read and stored within one write. For example, a counter of 7 yields 8 and
    // stores 8; on failure the returned number is 0.
    const Result result = db_.write(data::Table::Mast, [&]() -> Result {
        const Outcome<int> counter = data::MastTable::read(db_);
        if (!counter.ok()) return counter.result;
        next = counter.value + 1;
        return data::MastTable::store(db_, next);
    });
    return {result, result.ok() ? next : 0};
}

Result AddressBookData::resetCounter() {
    return db_.write(data::Table::Mast, [&]() -> Result {
        const Outcome<int> highest = data::MemberTable::highestMast(db_);
        if (!highest.ok()) return highest.result;
        return data::MastTable::store(db_, highest.value);
    });
}

// The walk stops at the first failed removal and returns its result. step receives the 0-based
// index of the row just removed, and the counter is reset only after every removal succeeded.
Result AddressBookData::removeRows(const QList<qint64>& ids, const ProgressStep& step) {
    return db_.write(data::Table::Member, [&]() -> Result {
        for (int i = 0; i < ids.size(); ++i) {
            if (Result removed = data::MemberTable::remove(db_, ids[i]); !removed.ok()) return removed;
            if (step) step(i);
        }
        return resetCounter();
    });
}

TargetFill AddressBookData::fillTargets(const QList<data::MemberRow>& rows, const ProgressStep& step) {
    TargetFill fill;
    // Member2 is cleared first, so the targets hold only this fill's rows. step receives positions
    // from 1 to rows.size().
    fill.result = db_.write(data::Table::Member2, [&]() -> Result {
        if (Result cleared = data::Member2Table::clear(db_); !cleared.ok()) return cleared;
        for (int i = 0; i < rows.size(); ++i) {
            const data::MemberRow& row = rows[i];
            if (isSendable(row.hp)) {
                const auto appended = data::Member2Table::append(db_, row.name, row.hp);
                if (!appended.ok()) return appended.result;
                ++fill.copied;
            } else {
                fill.skipped << row.id;
            }
            if (step) step(i + 1);
        }
        // With nothing copied, a single blank row is appended, the shape targetsAreBlank
        // recognises.
        if (fill.copied == 0) return data::Member2Table::appendBlank(db_).result;
        return Result::success();
    });
    // On failure copied and skipped are reset, so callers never act on a partial fill.
    if (!fill.result.ok()) {
        fill.copied = 0;
        fill.skipped.clear();
    }
    return fill;
}

Outcome<bool> AddressBookData::targetsAreBlank() {
    const auto targets = data::Member2Table::list(db_);
    if (!targets.ok()) return Outcome<bool>::failure(targets.result);
    // Blank only for exactly one row with an empty number. Two rows, even both empty, or one row
    // with a number count as not blank.
    return {targets.result, targets.value.size() == 1 && targets.value.first().hp.isEmpty()};
}

Outcome<QString> AddressBookData::countLine(const QString& prefix, bool blankCountsAsZero) {
    // Counting the blank row would give 1, so it is shown as 0 instead. That line has no trailing
    // space, while the counted line ends with one.
    if (blankCountsAsZero) {
        const Outcome<bool> blank = targetsAreBlank();
        if (!blank.ok()) return Outcome<QString>::failure(blank.result);
        if (blank.value) return {blank.result, prefix + QStringLiteral("0")};
    }
    const Outcome<int> count = data::Member2Table::count(db_);
    if (!count.ok()) return Outcome<QString>::failure(count.result);
    return {count.result, prefix + QString::number(count.value) + QLatin1Char(' ')};
}

Outcome<QString> AddressBookData::filledCountLine() {
    return countLine(QStringLiteral("★ 발송대상 총자료수: "), true);
}

Outcome<QString> AddressBookData::allCountLine() {
    return countLine(QStringLiteral("★ 발송대상 총자료수: "), false);
}

Outcome<QString> AddressBookData::previousCountLine() {
    return countLine(QStringLiteral("★ 현재 발송대상 총자료수: "), true);
}

// Counts rows whose field sorts strictly before text. In ascending order that count is the
// position of the first row equal to or after it. For example, with 10 rows and 4 before, the
// result is 4; with all 10 before, it is clamped to 9.
Outcome<int> AddressBookData::nearestRow(data::MemberOrder order, const QString& text) {
    // The field name comes from the fixed list of orders, never from the caller's text.
    const QString field = data::MemberTable::orderField(order);
    QSqlQuery query;
    const Result result = db_.exec(
        query, data::Table::Member,
        QStringLiteral("SELECT (SELECT count(*) FROM Member WHERE coalesce(%1, '') < ?), "
                       "(SELECT count(*) FROM Member)")
            .arg(field),
        {order == data::MemberOrder::Mast || order == data::MemberOrder::RowKey ? QVariant(text.toLongLong())
                                                                                : QVariant(text)});
    if (!result.ok()) return Outcome<int>::failure(result);
    // A query that returns no row is treated like an empty book.
    if (!query.next()) return {result, -1};
    const int before = query.value(0).toInt();
    const int rows = query.value(1).toInt();
    return {result, rows == 0 ? -1 : std::min(before, rows - 1)};
}

} // namespace messaging::addressbook
