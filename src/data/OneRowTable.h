#pragma once

// Access to the first row of the tables that hold a single record (`Logic`, `Mast`, `MsgUsr`);
// for use inside src/data only.

#include "data/Database.h"

#include <QVariant>

#include <initializer_list>

namespace data::detail {

struct FieldValue {
    const char* field;
    QVariant value;
};

// SELECT of `fields` from the first row of `table` (by insertion order).
QString firstRowSelect(const Database& db, Table table, std::initializer_list<const char*> fields);

// Runs the INSERT `sql` in its own edit (or the caller's) and returns the new row's key (Member2:
// Mast; Member, MsgMms: Id), read back with RETURNING, which both engines understand.
Outcome<qint64> insertReturningKey(Database& db, Table table, const QString& sql, const QVariantList& values);

// Edit the first row of `table` (a new row when the table is empty), set `values`, post. Joins the
// caller's edit when there is one. Texts wider than their field are refused before anything is written.
Result storeInFirstRow(Database& db, Table table, std::initializer_list<FieldValue> values);

} // namespace data::detail
