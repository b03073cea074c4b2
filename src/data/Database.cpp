/*
 * Implements Database by forwarding engine-specific work to the SqliteBackend or PostgresBackend
 * chosen in the constructor, while keeping two flags itself: open_ and inEdit_. exec() prepares
 * and binds each statement on the backend's connection, and on ServerDown outside an edit it
 * reconnects once and retries. write() wraps work in an edit unless one is already open. post()
 * and cancel() send COMMIT and ROLLBACK on the same connection.
 */
#include "data/Database.h"

#include "core/AppPaths.h"
#include "data/PostgresBackend.h"
#include "data/SqlSupport.h"
#include "data/SqliteBackend.h"

#include <QSqlError>

namespace data {

const QString Database::kFileName = QStringLiteral("Pixora.db");

QString Database::defaultPath() {
    return core::AppPaths::dataDir() + '/' + kFileName;
}

Database::Database(QString path)
    : backend_(std::make_unique<SqliteBackend>(std::move(path))) {}

Database::Database(const ServerSettings& server, const QString& password)
    : backend_(std::make_unique<PostgresBackend>(server, password)) {}

Database::~Database() {
    close();
}

QString Database::path() const {
    return backend_->where();
}

Engine Database::engine() const {
    return backend_->engine();
}

// open_ follows only the backend's answer, so a failed open leaves the object closed and later
// calls answer NotOpen.
Result Database::open() {
    if (open_) return Result::success();
    Result opened = backend_->open();
    open_ = opened.ok();
    return opened;
}

void Database::close() {
    // The unposted edit is rolled back while the connection is still open.
    cancel();
    backend_->close();
    open_ = false;
}

Result Database::closeAndRepair() {
    close();
    if (backend_->engine() != Engine::Sqlite) return Result::success();
    return checkIntegrity(backend_->where());
}

Result Database::checkIntegrity(const QString& path) {
    return SqliteBackend::checkIntegrity(path);
}

bool Database::reconnect() {
    // Refused inside an edit: the transaction died with the old connection, and a new one would
    // quietly run later statements outside it.
    if (backend_->engine() != Engine::Postgres || inEdit_) return false;
    backend_->close();
    open_ = backend_->open().ok();
    return open_;
}

Result Database::beginEdit(Table table) {
    if (!open_) return detail::notOpen();
    if (inEdit_) return Result::success();
    Result begun = backend_->begin(table);
    // One reconnect and one retry only; a second ServerDown is returned as it is.
    if (begun.status == Status::ServerDown && reconnect()) begun = backend_->begin(table);
    if (!begun.ok()) return begun;
    inEdit_ = true;
    // Remembered so that a failed COMMIT reports with this table's message.
    editTable_ = table;
    return Result::success();
}

Result Database::lockRow(Table table, qint64 key) {
    if (!inEdit_) return detail::notOpen();
    // Member2 rows are locked by Mast. Every other table is locked by the backend's insertion key.
    const QString field = table == Table::Member2 ? QStringLiteral("Mast") : backend_->insertionKey(table);
    return backend_->lockRow(table, field, key);
}

Result Database::post() {
    if (!inEdit_) return Result::success();
    QSqlQuery query(backend_->db());
    if (!query.exec(QStringLiteral("COMMIT"))) {
        // The error is read before cancel(), so the ROLLBACK's outcome cannot replace it.
        const Result result = backend_->errorResult(query.lastError(), editTable_);
        cancel();
        return result;
    }
    inEdit_ = false;
    return Result::success();
}

void Database::cancel() {
    if (!inEdit_) return;
    QSqlQuery query(backend_->db());
    // The outcome of the ROLLBACK is ignored, and the edit state is cleared regardless.
    query.exec(QStringLiteral("ROLLBACK"));
    inEdit_ = false;
}

Result Database::exec(QSqlQuery& query, Table table, const QString& sql, const QVariantList& values) {
    if (!open_) return detail::notOpen();
    for (int attempt = 0;; ++attempt) {
        // A fresh forward-only query on each attempt, bound to the backend's current connection.
        query = QSqlQuery(backend_->db());
        query.setForwardOnly(true);
        bool done = query.prepare(sql);
        if (done) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        if (done) return Result::success();
        const Result failed = backend_->errorResult(query.lastError(), table);
        // Outside an edit nothing is half done: a statement on a broken connection may run again.
        if (failed.status != Status::ServerDown || attempt > 0 || !reconnect()) {
            // A lost server inside an edit has taken the transaction with it, so the edit state is
            // dropped here.
            if (failed.status == Status::ServerDown && inEdit_) cancel();
            return failed;
        }
    }
}

Result Database::write(Table table, const std::function<Result()>& work) {
    // A nested write joins the caller's edit and leaves the commit or rollback to that caller.
    const bool ownEdit = !inEdit_;
    if (ownEdit) {
        if (Result begun = beginEdit(table); !begun.ok()) return begun;
    }
    Result result = work();
    if (!ownEdit) return result;
    if (!result.ok()) {
        cancel();
        return result;
    }
    // Announced before post(), so the notification goes out with the commit.
    announceChange(table);
    return post();
}

Result Database::errorResult(const QSqlError& error, Table table) const {
    return backend_->errorResult(error, table);
}

QSqlDatabase Database::connection() const {
    // A closed database hands out an invalid default QSqlDatabase.
    return open_ ? backend_->db() : QSqlDatabase();
}

QString Database::insertionKey(Table table) const {
    return backend_->insertionKey(table);
}

QString Database::nowSeconds() const {
    return backend_->nowSeconds();
}

void Database::announceChange(Table table) {
    if (open_) backend_->notify(tableName(table));
}

bool Database::listenForChanges(Table table) {
    return open_ && backend_->subscribe(tableName(table));
}

} // namespace data
