#pragma once

#include "data/DataResult.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace data {

class Connection;

// The program's local tables: one SQLite file in DataDir holding `Logic`, `Mast`, `Member`, `Member2`,
// `MsgUsr` and `MsgMms`. Opening opens all of them together.
//
// A missing file is created with the full schema (empty tables). An existing file that is damaged or
// not of our shape is refused with a Result carrying a message for the user and is never written to.
//
// Editing follows the record-lock model of a shared table engine: beginEdit() takes the database's
// write lock (an immediate write transaction) and post() commits it. While one running copy of the
// program holds an edit, writes of every other copy fail with Status::InUseElsewhere and that table's
// "in use elsewhere" message; they wait at most kBusyTimeoutMs and are never retried. Reads are not
// blocked by an edit elsewhere; they see the last posted state.
//
// Each Database has a connection of its own, and locking is per connection: a second Database on the
// same file in the same process counts as another copy. The program should therefore keep one
// Database for all its tables and share it (the option table, the address book and the MMS window).
// Use it from the thread that opened it.
class Database {
public:
    static const QString kFileName;            // "Pixora.db"
    static constexpr int kBusyTimeoutMs = 250; // how long a write waits for another copy's edit

    // DataDir + "/" + kFileName.
    static QString defaultPath();

    explicit Database(QString path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // Opens every table. Creates the folder and the file when missing. Refuses a damaged file
    // (Damaged), a database of another shape (UnknownShape), or one it cannot open (Failed); the
    // file is left exactly as it was in each case. Opening an open database does nothing.
    Result open();
    bool isOpen() const { return open_; }
    // Closes every table; an edit not yet posted is cancelled.
    void close();
    // The exit step: close, then check the closed file's integrity (the table engine's "repair").
    // Returns Damaged when the check finds a fault; the file is not changed either way.
    Result closeAndRepair();
    // Full integrity check of the database file at `path` (which should not be open for writing by
    // this process): Ok, Damaged with the first faults found, or Failed when it cannot be read.
    static Result checkIntegrity(const QString& path);

    // Puts the database into edit state for a change of `table` (whose "in use elsewhere" message a
    // refusal carries). Already in edit state: does nothing and succeeds.
    Result beginEdit(Table table);
    // Posts (commits) the edit. Not in edit state: succeeds. On failure the edit is cancelled.
    Result post();
    // Cancels the edit; its changes are discarded.
    void cancel();
    bool inEdit() const { return inEdit_; }
    // Writes a pending edit through to disk; a posted edit is already durable.
    Result flush() { return post(); }

    // Prepares `sql` (static text: values only ever go in through `values`, bound in order) and runs
    // it. `table` decides the message of an error. The query is positioned before its first row.
    Result exec(QSqlQuery& query, Table table, const QString& sql, const QVariantList& values = {}) const;
    // Runs `work` inside the current edit, or inside an edit of its own that is posted when `work`
    // succeeds and cancelled when it fails.
    Result write(Table table, const std::function<Result()>& work);

    // The connection, for Qt's table models. Do not keep copies past close(). A model that writes
    // outside beginEdit()/post() should turn its lastError() into a Result with errorResult().
    QSqlDatabase connection() const;
    // The Result for a driver error on `table`: busy or locked becomes InUseElsewhere with the table's
    // message, a corrupt file Damaged, anything else Failed.
    Result errorResult(const QSqlError& error, Table table) const;

private:
    Result createFile();

    QString path_;
    std::unique_ptr<Connection> connection_;
    bool open_ = false;
    bool inEdit_ = false;
    Table editTable_ = Table::Logic;
};

} // namespace data
