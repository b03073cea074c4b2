#pragma once

#include "data/DataResult.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace data {

enum class Engine { Sqlite, Postgres };

// What differs between the two engines the tables live in: opening and checking the store, how an
// edit takes its locks, what a driver error means, the schema version's place, and notifications.
// Everything else (the tables' SQL, the models) is one set of code over Qt Sql.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Engine engine() const = 0;
    // Where the tables are, for messages: the file, or "user@host:port/database".
    virtual QString where() const = 0;

    // Connects, checks that the store is ours and not newer, and brings its schema up to date.
    virtual Result open() = 0;
    virtual void close() = 0;
    virtual QSqlDatabase db() const = 0;

    // Starts an edit of `table` (a transaction). SQLite takes its whole-file write lock here.
    virtual Result begin(Table table) = 0;
    // Inside an edit: locks the row of `table` whose `keyField` is `key`, without waiting. A row
    // another client holds answers InUseElsewhere at once. SQLite's file lock already covers it.
    virtual Result lockRow(Table table, const QString& keyField, qint64 key) = 0;

    // A driver error on `table` as the Result the user sees.
    virtual Result errorResult(const QSqlError& error, Table table) const = 0;
    // The field that orders the rows of a table by insertion ("rowid" in SQLite).
    virtual QString insertionKey(Table table) const = 0;
    // An SQL expression for the store's clock in whole seconds since 1970 (the server's clock, so
    // claims of different machines compare).
    virtual QString nowSeconds() const = 0;

    // The schema version stored in the store (0 for an empty store).
    virtual int storedVersion() = 0;
    // The statements that record `version` (run inside the migration's transaction).
    virtual QStringList versionStatements(int version) const = 0;
    // Begins the transaction migrations run in, excluding other clients migrating at the same time.
    virtual bool beginMigration() = 0;
    // Names of the columns of `table`, lower case; empty when the table does not exist.
    virtual Outcome<QStringList> columnsOf(const QString& table) = 0;

    // Notifications of changes made by other clients (no-ops where the engine has none).
    virtual bool subscribe(const QString& channel) {
        Q_UNUSED(channel);
        return false;
    }
    virtual void notify(const QString& channel) { Q_UNUSED(channel); }
};

} // namespace data
