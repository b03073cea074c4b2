#pragma once

#include "data/Backend.h"
#include "data/Connection.h"

#include <memory>

namespace data {

// The tables in one SQLite file (DataDir/Pixora.db). A missing file is created with the full schema;
// a file that is damaged or not ours is refused and never written to. An edit takes the file's
// write lock (an immediate transaction), so every other copy's writes are refused meanwhile.
class SqliteBackend final : public Backend {
public:
    static constexpr int kBusyTimeoutMs = 250; // how long a write waits for another copy's edit

    explicit SqliteBackend(QString path);

    Engine engine() const override { return Engine::Sqlite; }
    QString where() const override { return path_; }
    Result open() override;
    void close() override { connection_.reset(); }
    QSqlDatabase db() const override;
    Result begin(Table table) override;
    Result lockRow(Table, const QString&, qint64) override { return Result::success(); }
    Result errorResult(const QSqlError& error, Table table) const override;
    QString insertionKey(Table) const override { return QStringLiteral("rowid"); }
    QString nowSeconds() const override { return QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)"); }
    int storedVersion() override;
    QStringList versionStatements(int version) const override;
    bool beginMigration() override;
    Outcome<QStringList> columnsOf(const QString& table) override;

    // Full integrity check of the SQLite file at `path` (not open for writing by this process).
    static Result checkIntegrity(const QString& path);

private:
    Result createFile();

    QString path_;
    std::unique_ptr<Connection> connection_;
};

} // namespace data
