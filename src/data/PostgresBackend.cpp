/*
 * Drives one PostgreSQL connection for the data layer. open connects, migrates the schema and
 * renews notification subscriptions. begin starts a transaction with a short lock timeout, and
 * lockRow takes a row lock without waiting. Server errors pass through errorResult, which reports
 * a dropped connection as server down. Schema versions live in the PixoraSchema table, and an
 * advisory lock lets only one client migrate at a time.
 */
#include "data/PostgresBackend.h"

#include "data/Schema.h"
#include "data/SqlSupport.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

namespace data {

PostgresBackend::PostgresBackend(ServerSettings settings, QString password)
    : settings_(std::move(settings))
    , password_(std::move(password)) {}

QSqlDatabase PostgresBackend::db() const {
    return connection_ ? connection_->db() : QSqlDatabase();
}

// Each call builds a fresh Connection and drops any earlier one. After a refused login or a failed
// migration the connection is reset, so db() returns an invalid database again.
Result PostgresBackend::open() {
    connection_ = std::make_unique<Connection>(QStringLiteral("QPSQL"), [this](QSqlDatabase& db) {
        db.setHostName(settings_.host);
        db.setPort(settings_.port);
        db.setDatabaseName(settings_.database);
        db.setUserName(settings_.user);
        db.setPassword(password_); // handed to libpq only; never part of a message or a log line
        db.setConnectOptions(QStringLiteral("sslmode=%1;connect_timeout=%2;application_name=pixora")
                                 .arg(settings_.tlsMode)
                                 .arg(kConnectTimeoutSeconds));
    });
    if (!connection_->opened()) {
        const Result refused = detail::serverRefused(connection_->error(), where());
        connection_.reset();
        return refused;
    }
    if (Result migrated = schema::migrate(*this); !migrated.ok()) {
        connection_.reset();
        return migrated;
    }
    // Channels remembered by subscribe are subscribed again here, so a reopen after a lost
    // connection keeps receiving notifications.
    for (const QString& channel : std::as_const(channels_))
        db().driver()->subscribeToNotification(channel);
    return Result::success();
}

Result PostgresBackend::begin(Table table) {
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("BEGIN"))) return errorResult(query.lastError(), table);
    // A write that meets a row another client holds gives up after a moment instead of hanging.
    if (!query.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(kLockTimeoutMs))) {
        // SET LOCAL lasts only until this transaction ends. If it fails, the rollback below stops
        // the connection from staying inside a transaction the caller was told had failed.
        const Result failed = errorResult(query.lastError(), table);
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    return Result::success();
}

// A key with no row still answers success, because the select just finds nothing. A row held by
// another transaction fails at once with 55P03, which fromPgError reports as in use.
Result PostgresBackend::lockRow(Table table, const QString& keyField, qint64 key) {
    QSqlQuery query(db());
    query.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE NOWAIT").arg(tableName(table), keyField));
    query.addBindValue(key);
    if (!query.exec()) return errorResult(query.lastError(), table);
    return Result::success();
}

Result PostgresBackend::errorResult(const QSqlError& error, Table table) const {
    const Result result = detail::fromPgError(error, table, where());
    // A connection the server dropped (restart, shutdown) often carries no SQLSTATE, only its words.
    const QString text = error.text();
    const bool lost = !db().isOpen() || text.contains(QLatin1String("server closed the connection")) ||
                      text.contains(QLatin1String("terminating connection")) ||
                      text.contains(QLatin1String("no connection to the server")) ||
                      text.contains(QLatin1String("could not send data to server"));
    // Only a Failed result is rewritten. An error with an empty state and the ConnectionError type
    // makes fromPgError answer ServerDown. In-use and too-long results pass through unchanged.
    if (result.status == Status::Failed && lost)
        return detail::fromPgError(QSqlError(QString(), QString(), QSqlError::ConnectionError), table,
                                   where());
    return result;
}

QString PostgresBackend::insertionKey(Table table) const {
    return table == Table::Member2 ? QStringLiteral("Mast") : QStringLiteral("Id");
}

// Returns 0 when PixoraSchema is absent, when a query fails, or when the table holds no row, since
// max is then NULL. The name passed to to_regclass is lowercase because PostgreSQL folds unquoted
// names to lower case.
int PostgresBackend::storedVersion() {
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("SELECT to_regclass('pixoraschema') IS NOT NULL")) || !query.next() ||
        !query.value(0).toBool())
        return 0;
    if (!query.exec(QStringLiteral("SELECT max(Version) FROM PixoraSchema")) || !query.next()) return 0;
    return query.value(0).toInt();
}

QStringList PostgresBackend::versionStatements(int version) const {
    // Version 1 creates the table together with its single row; each later version rewrites that
    // row.
    if (version == 1)
        return {QStringLiteral("CREATE TABLE PixoraSchema (Version INTEGER NOT NULL)"),
                QStringLiteral("INSERT INTO PixoraSchema (Version) VALUES (1)")};
    return {QStringLiteral("UPDATE PixoraSchema SET Version = %1").arg(version)};
}

bool PostgresBackend::beginMigration() {
    QSqlQuery query(db());
    // The advisory lock is held until this transaction ends, so whatever commits or rolls back the
    // migration also releases it.
    if (!query.exec(QStringLiteral("BEGIN"))) return false;
    // One client migrates at a time; the others wait here and then find the work done.
    return query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(schema::kApplicationId));
}

Outcome<QStringList> PostgresBackend::columnsOf(const QString& table) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ?"));
    // Lowercased because unquoted table names are stored in lower case. The returned column names
    // are lowercased too, so callers compare one form. Failures are reported against Table::Logic.
    query.addBindValue(table.toLower());
    if (!query.exec()) return Outcome<QStringList>::failure(errorResult(query.lastError(), Table::Logic));
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString().toLower();
    return {Result::success(), columns};
}

bool PostgresBackend::subscribe(const QString& channel) {
    // The channel is remembered even while no connection is open; false is then returned, and open
    // subscribes it later.
    if (!channels_.contains(channel)) channels_ << channel;
    return connection_ && db().driver()->subscribeToNotification(channel);
}

void PostgresBackend::notify(const QString& channel) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT pg_notify(?, '')"));
    query.addBindValue(channel);
    query.exec();
}

} // namespace data
