/*
 * Gives data tests direct access to files and SQLite databases without going through the program's
 * own Database. withConnection opens a uniquely named QSQLITE connection, runs the given work on
 * it, then closes and removes it. runRawSql and rawColumn are both built on that path.
 */
#include "DataTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Each call increments the counter, so no two calls share a connection name. The inner lambda
// returns only after its QSqlDatabase handle is destroyed, so removeDatabase runs with no handle
// still open on the connection.
template <typename F> auto withConnection(const QString& path, F&& work) {
    static int counter = 0;
    const QString name = QStringLiteral("test.raw.%1").arg(++counter);
    auto result = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        // The result of open is not checked. A failure shows up as the work's queries failing.
        db.open();
        auto r = work(db);
        db.close();
        return r;
    }();
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first, because TempDataDir's Data folder does not exist at first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool runRawSql(const QString& path, const QStringList& statements) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        for (const QString& statement : statements)
            if (!query.exec(statement)) return false;
        return true;
    });
}

QStringList rawColumn(const QString& path, const QString& sql) {
    return withConnection(path, [&](QSqlDatabase& db) {
        QStringList values;
        QSqlQuery query(db);
        // A query that fails gives an empty list.
        if (query.exec(sql))
            while (query.next())
                values << query.value(0).toString();
        return values;
    });
}
