#pragma once

#include "data/Backend.h"
#include "data/Connection.h"
#include "data/ServerSettings.h"

#include <memory>

namespace data {

// The tables on a team's PostgreSQL server. An edit is a transaction whose row locks are taken
// without waiting (SELECT ... FOR UPDATE NOWAIT), so a row another user edits answers "in use" at
// once; other writes wait at most kLockTimeoutMs for a lock. Changes are announced with NOTIFY.
class PostgresBackend final : public Backend {
public:
    static constexpr int kLockTimeoutMs = 250;
    static constexpr int kConnectTimeoutSeconds = 5;

    PostgresBackend(ServerSettings settings, QString password);

    Engine engine() const override { return Engine::Postgres; }
    QString where() const override { return settings_.where(); }
    Result open() override;
    void close() override { connection_.reset(); }
    QSqlDatabase db() const override;
    Result begin(Table table) override;
    Result lockRow(Table table, const QString& keyField, qint64 key) override;
    Result errorResult(const QSqlError& error, Table table) const override;
    QString insertionKey(Table table) const override;
    QString nowSeconds() const override {
        return QStringLiteral("CAST(extract(epoch FROM clock_timestamp()) AS BIGINT)");
    }
    int storedVersion() override;
    QStringList versionStatements(int version) const override;
    bool beginMigration() override;
    Outcome<QStringList> columnsOf(const QString& table) override;
    bool subscribe(const QString& channel) override;
    void notify(const QString& channel) override;

private:
    ServerSettings settings_;
    QString password_;
    std::unique_ptr<Connection> connection_;
    QStringList channels_;
};

} // namespace data
