#pragma once

// Helpers shared by the database code; not for use outside src/data.

#include "data/Backend.h"
#include "data/DataResult.h"

#include <QSqlError>

namespace data::detail {

// SQLite's primary result code of a driver error (extended codes carry it in the low byte); -1 if none.
int primaryCode(const QSqlError& error);

// Turns a driver error on `table` into a Result: a busy or locked database becomes InUseElsewhere
// with that table's message, a corrupt file Damaged, a failed width check TooLong, anything else Failed.
Result fromSqlError(const QSqlError& error, Table table, const QString& path);

// A PostgreSQL error (SQLSTATE in the native code) on `table` of the server at `where`: a row or table
// another client holds becomes InUseElsewhere, a failed width check TooLong, a lost connection
// ServerDown, anything else Failed.
Result fromPgError(const QSqlError& error, Table table, const QString& where);

// Why a server could not be reached or would not let us in, from the driver's connection error.
Result serverRefused(const QSqlError& error, const QString& where);
Result newerSchema(Engine engine, const QString& where);

Result damaged(const QString& path, const QString& detail);
Result unknownShape(const QString& path, const QString& detail);
Result failed(const QString& path, const QString& detail);
Result notOpen();
Result tooLong(Table table, const QString& field, int width);

// A text for binding: never a null QString, which the driver would store as NULL.
inline QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace data::detail
