#pragma once

#include "data/Database.h"

#include <QList>

namespace data {

// `Mast`: the address book's sequence counter, one row.
class MastTable {
public:
    // The counter; 0 when the table has no row yet.
    static Outcome<int> read(Database& db);
    // Stores `value` in the row (an empty table gets its row here).
    static Result store(Database& db, int value);
};

// A row of `Member`, the address book. `id` is the table's own row key (0 for a row not yet stored).
struct MemberRow {
    qint64 id = 0;
    QString name;
    QString hp;
    QString bigo1;
    QString bigo2;
    int mast = 0;
};

// The orders `Member` can be shown in; each but the row key has an index of its own.
enum class MemberOrder { RowKey, Mast, Name, Hp, Bigo1, Bigo2 };

class MemberTable {
public:
    // The field behind `order` ("Id" for the row key), as used in ORDER BY and by the grid titles.
    static QString orderField(MemberOrder order);

    static Outcome<QList<MemberRow>> list(Database& db, MemberOrder order = MemberOrder::Mast);
    static Outcome<int> count(Database& db);
    // Highest `Mast` in use; 0 for an empty table.
    static Outcome<int> highestMast(Database& db);

    // Stores a new row and returns its row key. Texts wider than their fields are refused (TooLong).
    static Outcome<qint64> insert(Database& db, const MemberRow& row);
    // Rewrites the row with `row.id`.
    static Result update(Database& db, const MemberRow& row);
    static Result remove(Database& db, qint64 id);
};

} // namespace data
