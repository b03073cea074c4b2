#include "data/SqliteBackend.h"

#include "data/Schema.h"
#include "data/SqlSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace data {

namespace {

// Looks at the file header before SQLite does, so foreign or cut-off files are refused without the
// library ever touching them. The value is the application id the header carries.
Outcome<quint32> checkHeader(const QString& path) {
    using Header = Outcome<quint32>;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Header::failure(detail::failed(path, file.errorString()));
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    if (size == 0) return Header::failure(detail::damaged(path, QStringLiteral("빈 파일입니다")));
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return Header::failure(detail::damaged(path, QStringLiteral("자료 파일의 형식이 아닙니다")));
    const auto bigEndian = [&](int at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | static_cast<uchar>(header[at + i]);
        return value;
    };
    const quint32 raw = bigEndian(16, 2);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return Header::failure(detail::damaged(path, QStringLiteral("머리 부분이 손상되었습니다")));
    if (size % pageSize != 0)
        return Header::failure(detail::damaged(path, QStringLiteral("파일의 일부가 잘려 나갔습니다")));
    return {Result::success(), bigEndian(68, 4)};
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The data folder holds the account of the messaging service: only its owner may look inside. The
// parents are made as any folder; an existing folder is left as the user set it.
bool makePrivateFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) return false;
    return QDir().mkdir(folder, kOwnerOnly | QFileDevice::ExeOwner) || QFileInfo(folder).isDir();
}

// The database file and its side files readable and writable by their owner only (files of older
// versions were readable by everyone). SQLite gives new side files the main file's permissions.
void restrictToOwner(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile file(path + QLatin1String(suffix));
        if (!file.exists()) continue;
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (file.permissions() & others) file.setPermissions(kOwnerOnly);
    }
}

// Creates the empty file SQLite then fills, with owner-only permissions from the first moment.
bool createPrivateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) return false;
    file.close();
    return true;
}

// A write-ahead log or rollback journal beside the file: changes that a writable connection would
// fold into the file, even one that only reads.
bool hasSideFiles(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal")) ||
           QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Runs an integrity pragma; Ok when its only answer is "ok".
Result checkPages(const QSqlDatabase& db, const QString& path, const QString& pragma) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(pragma)) return detail::fromSqlError(query.lastError(), Table::Logic, path);
    QStringList faults;
    while (query.next() && faults.size() < 3) {
        const QString line = query.value(0).toString().simplified();
        if (line != QLatin1String("ok")) faults << line;
    }
    return faults.isEmpty() ? Result::success() : detail::damaged(path, faults.join("; "));
}

std::unique_ptr<Connection> connect(const QString& path, bool readOnly = false) {
    return std::make_unique<Connection>(QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) {
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBackend::kBusyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
    });
}

Outcome<int> pragmaInt(const QSqlDatabase& db, const QString& path, const char* name) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) || !query.next())
        return Outcome<int>::failure(detail::fromSqlError(query.lastError(), Table::Logic, path));
    return {Result::success(), query.value(0).toInt()};
}

// Ours, not newer, with the tables of its version, readable and undamaged; reads only.
Result validate(SqliteBackend& backend, const QSqlDatabase& db, const QString& path) {
    const Outcome<int> applicationId = pragmaInt(db, path, "application_id");
    if (!applicationId.ok()) return applicationId.result;
    if (applicationId.value != 0 && applicationId.value != schema::kApplicationId)
        return detail::unknownShape(path, QStringLiteral("다른 프로그램의 파일입니다"));
    const Outcome<int> version = pragmaInt(db, path, "user_version");
    if (!version.ok()) return version.result;
    if (version.value > schema::kVersion) return detail::newerSchema(Engine::Sqlite, path);
    if (Result shape = schema::checkShape(backend, std::max(version.value, 1)); !shape.ok()) return shape;
    return checkPages(db, path, QStringLiteral("PRAGMA quick_check"));
}

} // namespace

SqliteBackend::SqliteBackend(QString path)
    : path_(std::move(path)) {}

QSqlDatabase SqliteBackend::db() const {
    return connection_ ? connection_->db() : QSqlDatabase();
}

Result SqliteBackend::open() {
    if (!QFileInfo::exists(path_)) {
        const QString folder = QFileInfo(path_).absolutePath();
        if (!makePrivateFolder(folder))
            return detail::failed(path_, QStringLiteral("폴더를 만들 수 없습니다: ") + folder);
        if (Result created = createFile(); !created.ok()) return created;
    }
    restrictToOwner(path_);
    const Outcome<quint32> header = checkHeader(path_);
    if (!header.ok()) return header.result;

    if (hasSideFiles(path_)) {
        // Decide on a read-only connection first, so a file that turns out not to be ours keeps its log.
        // Only a journal of our own file that needs rolling back (which a read-only connection cannot
        // do) lets the writable connection go ahead and recover it.
        connection_ = connect(path_, true);
        const Result looked = connection_->opened() ? validate(*this, connection_->db(), path_)
                                                    : detail::failed(path_, connection_->error().text());
        connection_.reset();
        const bool ownFileToRecover =
            looked.status == Status::Failed && header.value == quint32(schema::kApplicationId);
        if (!looked.ok() && !ownFileToRecover) return looked;
    }

    connection_ = connect(path_);
    if (!connection_->opened()) {
        const Result failed = detail::failed(path_, connection_->error().text());
        connection_.reset();
        return failed;
    }
    if (Result valid = validate(*this, connection_->db(), path_); !valid.ok()) {
        connection_.reset();
        return valid;
    }

    // Only now that the file is known to be ours may anything be written to it. Write-ahead logging
    // lets another copy keep reading while this one edits; a refusal (another copy has it open in
    // the old mode) just leaves the journal mode as it is.
    QSqlQuery setup(connection_->db());
    setup.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    setup.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    setup.finish();
    if (Result migrated = schema::migrate(*this); !migrated.ok()) {
        connection_.reset();
        return migrated;
    }
    return Result::success();
}

// Builds the new database under a temporary name and moves it into place only when complete, so a
// crash never leaves a half-made file and two copies starting together never overwrite each other.
Result SqliteBackend::createFile() {
    const QString temporary = path_ + QStringLiteral(".creating-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    if (!createPrivateFile(temporary))
        return detail::failed(path_, QStringLiteral("새 자료 파일을 만들 수 없습니다"));
    Result built = Result::success();
    {
        const auto connection = connect(temporary);
        if (!connection->opened()) {
            built = detail::failed(path_, connection->error().text());
        } else {
            QSqlQuery query(connection->db());
            QStringList statements{QStringLiteral("BEGIN")};
            statements << schema::createStatements() << QStringLiteral("COMMIT")
                       << QStringLiteral("PRAGMA journal_mode = WAL");
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    built = detail::failed(path_, query.lastError().text());
                    break;
                }
            }
        }
    }
    if (!built.ok()) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temporary + QLatin1String(suffix));
        return built;
    }
    if (!QFile::rename(temporary, path_)) {
        QFile::remove(temporary);
        if (!QFileInfo::exists(path_)) // another copy may have won the race; its file is used
            return detail::failed(path_, QStringLiteral("새 자료 파일을 만들 수 없습니다"));
    }
    return Result::success();
}

Result SqliteBackend::begin(Table table) {
    QSqlQuery query(db());
    // IMMEDIATE takes the write lock now, so a refusal comes at the start of an edit, as a record lock
    // would, and never halfway through its statements.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return detail::fromSqlError(query.lastError(), table, path_);
    return Result::success();
}

Result SqliteBackend::errorResult(const QSqlError& error, Table table) const {
    return detail::fromSqlError(error, table, path_);
}

int SqliteBackend::storedVersion() {
    // Every file this program makes carries its version; 0 only in files of the first release.
    const Outcome<int> version = pragmaInt(db(), path_, "user_version");
    return version.ok() ? std::max(version.value, 1) : 0;
}

QStringList SqliteBackend::versionStatements(int version) const {
    return {QStringLiteral("PRAGMA user_version = %1").arg(version)};
}

bool SqliteBackend::beginMigration() {
    QSqlQuery query(db());
    return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Outcome<QStringList> SqliteBackend::columnsOf(const QString& table) {
    QSqlQuery query(db());
    QStringList columns;
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (!query.exec())
        return Outcome<QStringList>::failure(detail::fromSqlError(query.lastError(), Table::Logic, path_));
    while (query.next())
        columns << query.value(0).toString().toLower();
    return {Result::success(), columns};
}

Result SqliteBackend::checkIntegrity(const QString& path) {
    if (const Outcome<quint32> header = checkHeader(path); !header.ok()) return header.result;
    const auto connection = connect(path);
    if (!connection->opened()) return detail::failed(path, connection->error().text());
    return checkPages(connection->db(), path, QStringLiteral("PRAGMA integrity_check"));
}

} // namespace data
