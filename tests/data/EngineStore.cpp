/*
 * Provides the two EngineStore kinds that make() chooses between. SqliteStore works on a file in a
 * TempDataDir and hands raw SQL to the DataTestSupport helpers. PostgresStore gets a new database
 * from the shared PgServer and runs raw SQL over a QPSQL connection that it opens and removes for
 * each call. If the server or the database is unavailable, problem() reports it.
 */
#include "EngineStore.h"

#include "PgServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

class SqliteStore final : public EngineStore {
public:
    std::unique_ptr<data::Database> database() override {
        return std::make_unique<data::Database>(dir_.dbPath());
    }
    bool runRaw(const QStringList& statements) override { return runRawSql(dir_.dbPath(), statements); }
    // The leading :: calls the free helper. Without it, the call would resolve to this member and
    // recurse.
    QStringList rawColumn(const QString& sql) override { return ::rawColumn(dir_.dbPath(), sql); }

private:
    // The temporary folder, and the database file inside it, are removed when the store is
    // destroyed.
    TempDataDir dir_;
};

class PostgresStore final : public EngineStore {
public:
    PostgresStore() {
        PgServer& server = PgServer::shared();
        if (!server.running()) {
            problem_ = server.error();
            return;
        }
        name_ = server.createDatabase();
        // An empty name means creating the database failed. Settings are still fetched, but
        // problem() is now non-empty.
        if (name_.isEmpty()) problem_ = server.error();
        settings_ = server.settings(name_);
    }
    QString problem() const override { return problem_; }
    std::unique_ptr<data::Database> database() override {
        return std::make_unique<data::Database>(settings_, QString::fromLatin1(PgServer::kPassword));
    }
    bool runRaw(const QStringList& statements) override {
        bool ok = true;
        withConnection([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            for (const QString& statement : statements)
                if (ok && !query.exec(statement)) ok = false;
        });
        return ok;
    }
    QStringList rawColumn(const QString& sql) override {
        QStringList values;
        withConnection([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            if (!query.exec(sql)) return;
            while (query.next())
                values << query.value(0).toString();
        });
        return values;
    }

private:
    template <typename Work> void withConnection(Work work) {
        // The name comes from this store's own database, so stores on different databases do not
        // share a connection name.
        const QString name = QStringLiteral("raw-") + name_;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(settings_.host);
            db.setPort(settings_.port);
            db.setDatabaseName(settings_.database);
            db.setUserName(settings_.user);
            db.setPassword(QString::fromLatin1(PgServer::kPassword));
            if (db.open()) work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString name_;
    QString problem_;
    data::ServerSettings settings_;
};

} // namespace

std::unique_ptr<EngineStore> EngineStore::make(data::Engine engine) {
    // Every engine except Postgres gets a SQLite store.
    if (engine == data::Engine::Postgres) return std::make_unique<PostgresStore>();
    return std::make_unique<SqliteStore>();
}

std::string engineName(data::Engine engine) {
    // These names appear in the parameterised test names.
    return engine == data::Engine::Postgres ? "Postgres" : "Sqlite";
}
