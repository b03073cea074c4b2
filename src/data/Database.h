#pragma once

#include "data/Backend.h"
#include "data/DataResult.h"
#include "data/ServerSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace data {

// The program's tables `Logic`, `Mast`, `Member`, `Member2`, `MsgUsr` and `MsgMms`, either in one
// SQLite file in DataDir (the default) or on a team's PostgreSQL server. Opening opens all of them.
// The engines differ only behind Backend; every table class works the same on both.
//
// A missing SQLite file is created with the full schema (empty tables); an empty server database
// gets the schema on first connection; an older schema is migrated. A store that is damaged, not of
// our shape or made by a newer program is refused with a Result carrying a message for the user, and
// is not written to.
//
// Editing follows the record-lock model of a shared table engine: beginEdit() starts a transaction
// and post() commits it. SQLite takes its whole-file write lock at beginEdit(), so while one copy
// holds an edit every other copy's writes fail with Status::InUseElsewhere and that table's "in use
// elsewhere" message. On a server, lockRow() locks the row being edited without waiting: a row
// another user edits answers InUseElsewhere at once, and other rows stay free. Refusals are never
// retried. Reads are not blocked by an edit elsewhere; they see the last posted state.
//
// A server connection that broke (the server restarted) is opened again at the next statement
// outside an edit; an edit that was open is lost on the server and reported as ServerDown, so its
// caller keeps what the user typed and tries again.
//
// Each Database has a connection of its own, and locking is per connection: a second Database on the
// same store in the same process counts as another copy. The program should therefore keep one
// Database for all its tables and share it. Use it from the thread that opened it.
class Database {
public:
    static const QString kFileName;            // "Pixora.db"
    static constexpr int kBusyTimeoutMs = 250; // how long a write waits for another copy's edit

    // DataDir + "/" + kFileName.
    static QString defaultPath();

    // The SQLite file at `path`.
    explicit Database(QString path);
    // A team's server; `password` comes from the secret service and is never shown or logged.
    Database(const ServerSettings& server, const QString& password);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file, or "user@host:port/database".
    QString path() const;
    Engine engine() const;

    // Opens every table. SQLite: creates the folder and the file when missing, and refuses a damaged
    // file (Damaged), a database of another shape or a newer one (UnknownShape), or one it cannot
    // open (Failed), leaving the file exactly as it was. Server: ServerDown, LoginRefused or
    // UnknownShape (newer schema). Opening an open database does nothing.
    Result open();
    bool isOpen() const { return open_; }
    // Closes every table; an edit not yet posted is cancelled.
    void close();
    // The exit step: close, then check the closed file's integrity (the table engine's "repair").
    // Returns Damaged when the check finds a fault; the file is not changed either way. A server
    // checks its own pages: nothing to do there.
    Result closeAndRepair();
    // Full integrity check of the SQLite file at `path` (which should not be open for writing by
    // this process): Ok, Damaged with the first faults found, or Failed when it cannot be read.
    static Result checkIntegrity(const QString& path);

    // Puts the database into edit state for a change of `table` (whose "in use elsewhere" message a
    // refusal carries). Already in edit state: does nothing and succeeds.
    Result beginEdit(Table table);
    // Inside an edit: holds the row of `table` with row key `key` (Member and MsgMms: Id; Member2:
    // Mast) for this edit, without waiting. Another user's edit of the row gives InUseElsewhere.
    Result lockRow(Table table, qint64 key);
    // Posts (commits) the edit. Not in edit state: succeeds. On failure the edit is cancelled.
    Result post();
    // Cancels the edit; its changes are discarded.
    void cancel();
    bool inEdit() const { return inEdit_; }
    // Writes a pending edit through to disk; a posted edit is already durable.
    Result flush() { return post(); }

    // Prepares `sql` (static text: values only ever go in through `values`, bound in order) and runs
    // it. `table` decides the message of an error. The query is positioned before its first row.
    Result exec(QSqlQuery& query, Table table, const QString& sql, const QVariantList& values = {});
    // Runs `work` inside the current edit, or inside an edit of its own that is posted when `work`
    // succeeds and cancelled when it fails.
    Result write(Table table, const std::function<Result()>& work);

    // The connection, for Qt's table models. Do not keep copies past close(). A model that writes
    // outside beginEdit()/post() should turn its lastError() into a Result with errorResult().
    QSqlDatabase connection() const;
    // The Result for a driver error on `table`: a lock held elsewhere becomes InUseElsewhere with the
    // table's message, a corrupt file Damaged, a lost server ServerDown, anything else Failed.
    Result errorResult(const QSqlError& error, Table table) const;

    // The field ordering the rows of `table` by insertion, and the store's clock in seconds (SQL).
    QString insertionKey(Table table) const;
    QString nowSeconds() const;

    // Tells other clients that `table` changed (at the next commit). Only a server has listeners.
    void announceChange(Table table);
    // Asks to be told of changes other clients announce for `table`; the connection's driver then
    // emits QSqlDriver::notification with the table's name. False where the engine has none.
    bool listenForChanges(Table table);

private:
    // After a broken server connection: opens it again (same connection name, so models keep
    // working). True when the connection is back.
    bool reconnect();

    std::unique_ptr<Backend> backend_;
    bool open_ = false;
    bool inEdit_ = false;
    Table editTable_ = Table::Logic;
};

} // namespace data
