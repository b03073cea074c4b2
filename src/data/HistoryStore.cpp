/*
 * Keeps the capture history in one SQLite file through a named Qt SQL connection per store. open()
 * prepares the folder and file, connects, runs an integrity check, switches to WAL and creates the
 * schema; when SQLite reports damage it sets the file aside and starts a new one. Writes that
 * touch both History and HistoryThumb run in one transaction, so a capture and its thumbnail
 * appear or vanish together. The triggers that HistoryTextIndex supplies keep the word index in
 * step. Queries read rows back through entryFrom in the column order of kColumns, and failures
 * leave their message in error_ for lastError().
 */
#include "data/HistoryStore.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace data {

const QString HistoryStore::kFileName = QStringLiteral("History.db");

namespace {

// Passed to the driver as QSQLITE_BUSY_TIMEOUT, so a statement waits up to five seconds for
// another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kSchemaVersion = 1;

// Each store needs its own name in QSqlDatabase's connection registry. The atomic counter yields
// history-0, history-1 and so on, without repeats even when stores are built on several threads at
// once.
QString nextName() {
    static QAtomicInteger<qint64> counter;
    return QStringLiteral("history-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Never a null QString, which the driver would bind as NULL.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// QString::split on an empty string would give one empty element, so an empty column gives an
// empty list instead. This is the inverse of the newline join done by add and addFile.
QStringList splitFiles(const QString& files) {
    return files.isEmpty() ? QStringList() : files.split(QLatin1Char('\n'));
}

// Value indexes 0 to 10 follow the column order of kColumns, so the two must change together.
// taken is stored as milliseconds since the epoch.
HistoryEntry entryFrom(const QSqlQuery& q) {
    HistoryEntry e;
    e.id = q.value(0).toLongLong();
    e.key = q.value(1).toString();
    e.taken = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong());
    e.kind = q.value(3).toString();
    e.size = QSize(q.value(4).toInt(), q.value(5).toInt());
    e.picture = q.value(6).toString();
    e.bytes = q.value(7).toLongLong();
    e.files = splitFiles(q.value(8).toString());
    e.words = q.value(9).toString();
    e.read = q.value(10).toBool();
    return e;
}

const QString kColumns =
    QStringLiteral("id, key, taken, kind, width, height, picture, bytes, files, words, read");

} // namespace

// No connection exists until open() succeeds.
HistoryStore::HistoryStore(QString folder)
    : folder_(std::move(folder))
    , name_(nextName())
    , index_(sqliteTrigramIndex()) {}

// The QSqlDatabase handle lives in its own block so that it is destroyed before removeDatabase,
// which warns when a handle to the connection is still alive.
HistoryStore::~HistoryStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

// Binds the values positionally in list order. On a failed prepare or exec it stores the driver's
// message in error_ and returns false; error_ is mutable so that const readers can record errors
// too.
bool HistoryStore::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.prepare(sql)) {
        error_ = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return false;
    }
    return true;
}

bool HistoryStore::createSchema() {
    {
        // A history made by this version needs no write at all: every reader opening it would
        // otherwise take the write lock for a moment and hold up the writer.
        QSqlQuery version(QSqlDatabase::database(name_, false));
        // A fresh file reads user_version 0 and so gets every statement below.
        if (version.exec(QStringLiteral("PRAGMA user_version")) && version.next() &&
            version.value(0).toInt() == kSchemaVersion)
            return true;
    }
    QStringList statements{
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS History (id INTEGER PRIMARY KEY, key TEXT UNIQUE NOT NULL, "
            "taken INTEGER NOT NULL, kind TEXT NOT NULL, width INTEGER NOT NULL, height INTEGER "
            "NOT NULL, picture TEXT NOT NULL, bytes INTEGER NOT NULL, files TEXT NOT NULL DEFAULT "
            "'', words TEXT NOT NULL DEFAULT '', read INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS HistoryTaken ON History(taken)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS HistoryThumb (id INTEGER PRIMARY KEY, picture BLOB NOT NULL)"),
    };
    // The index statements come after History because their triggers are defined on it.
    statements += index_->schema();
    for (const QString& sql : statements)
        if (!exec(sql)) return false;
    // The version is written last. A run that fails partway leaves it unset, and the next open
    // retries every CREATE ... IF NOT EXISTS statement.
    return exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

bool HistoryStore::open(QString* report) {
    // A second call after success does nothing.
    if (open_) return true;
    if (!QDir().mkpath(folder_)) {
        error_ = QStringLiteral("%1: 폴더를 만들 수 없습니다").arg(folder_);
        return false;
    }
    // Owner-only access is applied on every open, also to a folder that already existed.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder_ + QLatin1Char('/') + kFileName;
    const QFileInfo info(path);
    // A directory or other non-file at this path stops open; it is never replaced.
    if (info.exists() && !info.isFile()) {
        error_ = QStringLiteral("%1: 파일이 아닙니다").arg(path);
        return false;
    }
    if (!info.exists()) {
        // Created empty and private first, so SQLite (which gives its journal files the database's mode)
        // never makes a file others can read.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("%1: %2").arg(path, created.errorString());
            return false;
        }
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Only a file that SQLite itself calls damaged is set aside: a busy or locked database is the
    // history of another connection at work, not a damaged one.
    bool damaged = false;
    // Looks for the wording of SQLite's messages about a corrupt file or one that is not a
    // database.
    auto isDamage = [](const QString& text) {
        return text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("not a database"));
    };
    // Registers the named connection and opens it, setting damaged from the failure text so the
    // caller knows whether to move the file aside. It runs a second time on the new file after a
    // damaged one is moved.
    auto connect = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            error_ = db.lastError().text();
            damaged = isDamage(error_);
            return false;
        }
        QSqlQuery check(db);
        // Reads every page's structure: foreign bytes and broken pages show here, not in a later write.
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
            check.value(0).toString() != QLatin1String("ok")) {
            // quick_check either fails as a statement, in which case lastError is valid, or
            // returns problem rows instead of 'ok'. The second case counts as damage whatever its
            // text says.
            const bool failed = check.lastError().isValid();
            error_ = failed ? check.lastError().text() : check.value(0).toString();
            damaged = !failed || isDamage(error_);
            return false;
        }
        check.finish(); // its read transaction would keep the journal mode from changing
        // WAL is set before createSchema writes anything. A failure in either step counts as
        // damage only when its message says so.
        if (exec(QStringLiteral("PRAGMA journal_mode = WAL")) && createSchema()) return true;
        damaged = isDamage(error_);
        return false;
    };
    if (connect()) {
        open_ = true;
        return true;
    }
    // Any other failure, such as a lock or missing permission, leaves the file untouched. It
    // removes the connection so that a later open() can register the same name again.
    if (!damaged) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        return false;
    }
    // Damaged or not ours: kept aside for the user, and a new history starts.
    const QString why = error_;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    // The stamp is local time as yyyyMMddHHmmss. If that name exists, ~2, ~3 and so on up to ~99
    // is tried, with section dropping any earlier ~n before the next is added. After the last try
    // the rename is attempted with whatever name was reached.
    QString aside = path + QStringLiteral(".damaged-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int n = 2; QFileInfo::exists(aside) && n < 100; ++n)
        aside = aside.section(QLatin1Char('~'), 0, 0) + QStringLiteral("~%1").arg(n);
    if (!QFile::rename(path, aside)) {
        error_ = QStringLiteral("%1: 손상된 캡쳐 기록을 옮길 수 없습니다 (%2)").arg(path, why);
        return false;
    }
    // The moved database's -wal and -shm files are removed so that the new file starts without
    // them.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (report)
        *report = QStringLiteral("캡쳐 기록 데이터베이스가 손상되어 새로 시작합니다.\n손상된 파일: %1\n(%2)")
                      .arg(aside, why);
    // Created empty with mode 0600 for the same reason as the first creation. connect still runs
    // even if this open fails.
    QFile created(path);
    if (created.open(QIODevice::WriteOnly))
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    created.close();
    // A second failure returns false with error_ from that attempt, after report has already been
    // filled.
    if (!connect()) return false;
    open_ = true;
    return true;
}

// Returns 0 when the store is not open, when the transaction cannot begin, or when either insert
// or the commit fails. Every failure after the transaction has begun is rolled back.
qint64 HistoryStore::add(const HistoryEntry& e, const QByteArray& thumbnail) {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!open_ || !db.transaction()) return 0;
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO History (key, taken, kind, width, height, picture, bytes, files, words, "
                       "read) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values bind in the order of the column list. nonNull keeps an empty files list or empty
    // words from binding as NULL against the NOT NULL columns.
    for (const QVariant& v :
         QVariantList{e.key, e.taken.toMSecsSinceEpoch(), e.kind, e.size.width(), e.size.height(), e.picture,
                      e.bytes, nonNull(e.files.join(QLatin1Char('\n'))), nonNull(e.words), e.read ? 1 : 0})
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = q.lastError().text();
        db.rollback();
        return 0;
    }
    // The new row's INTEGER PRIMARY KEY becomes the thumbnail's id, which ties the two tables
    // together.
    const qint64 id = q.lastInsertId().toLongLong();
    // A null thumbnail is stored as an empty blob because the picture column is NOT NULL.
    if (!exec(QStringLiteral("INSERT INTO HistoryThumb (id, picture) VALUES (?, ?)"),
              {id, thumbnail.isNull() ? QByteArray("") : thumbnail}) ||
        !db.commit()) {
        db.rollback();
        return 0;
    }
    return id;
}

// Also sets read = 1, so the row leaves unread() even when the recognised text is empty. The
// update trigger on words refreshes the index.
bool HistoryStore::setWords(qint64 id, const QString& words) {
    return exec(QStringLiteral("UPDATE History SET words = ?, read = 1 WHERE id = ?"),
                {words.isNull() ? QStringLiteral("") : words, id});
}

// An empty column takes the file alone; otherwise char(10) and the file are appended, so 'a.png'
// then 'b.jpg' gives 'a.png\nb.jpg'. A key with no row updates nothing and still returns true.
bool HistoryStore::addFile(const QString& key, const QString& file) {
    return exec(
        QStringLiteral("UPDATE History SET files = CASE WHEN files = '' THEN ? ELSE files || char(10) || "
                       "? END WHERE key = ?"),
        {file, file, key});
}

// Looks the row up first to learn its id and old picture. Both updates and the commit run as one
// transaction, and clearing words and read puts the row back into unread().
std::optional<QString> HistoryStore::replacePicture(const QString& key, const QString& picture, qint64 bytes,
                                                    QSize size, const QByteArray& thumbnail) {
    const std::optional<HistoryEntry> old = entryByKey(key);
    if (!old) return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.transaction()) return std::nullopt;
    if (!exec(QStringLiteral("UPDATE History SET picture = ?, bytes = ?, width = ?, height = ?, words = '', "
                             "read = 0 WHERE id = ?"),
              {picture, bytes, size.width(), size.height(), old->id}) ||
        !exec(QStringLiteral("UPDATE HistoryThumb SET picture = ? WHERE id = ?"), {thumbnail, old->id}) ||
        !db.commit()) {
        db.rollback();
        return std::nullopt;
    }
    // Returned only after the commit, so the caller removes the old file only once the row no
    // longer names it.
    return old->picture;
}

// Collects ANDed conditions with their values in placeholder order, and index_->contains appends
// its own value for each term. For example, words 'ab  cdef' with kind 'area' give a LIKE for
// 'ab', a MATCH for 'cdef', then kind = ?, with three values in that order.
QList<qint64> HistoryStore::find(const HistoryFilter& filter) const {
    QStringList conditions;
    QVariantList values;
    for (const QString& term :
         filter.words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        conditions << index_->contains(term, values);
    if (!filter.kind.isEmpty()) {
        conditions << QStringLiteral("kind = ?");
        values << filter.kind;
    }
    if (filter.from.isValid()) {
        conditions << QStringLiteral("taken >= ?");
        values << filter.from.toMSecsSinceEpoch();
    }
    if (filter.until.isValid()) {
        conditions << QStringLiteral("taken < ?");
        values << filter.until.toMSecsSinceEpoch();
    }
    QString sql = QStringLiteral("SELECT id FROM History");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY taken DESC, id DESC");
    // A negative limit means no LIMIT clause. The number is placed into the SQL text, not bound.
    if (filter.limit >= 0) sql += QStringLiteral(" LIMIT %1").arg(filter.limit);
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    QList<qint64> ids;
    // A failure returns an empty list with error_ set, which looks the same to the caller as
    // finding no matches.
    if (!q.prepare(sql)) {
        error_ = q.lastError().text();
        return ids;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return ids;
    }
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

// nullopt covers both a missing id and a failed query.
std::optional<HistoryEntry> HistoryStore::entry(qint64 id) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM History WHERE id = ?").arg(kColumns));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return std::nullopt;
    return entryFrom(q);
}

// key is UNIQUE, so at most one row matches.
std::optional<HistoryEntry> HistoryStore::entryByKey(const QString& key) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM History WHERE key = ?").arg(kColumns));
    q.addBindValue(key);
    if (!q.exec() || !q.next()) return std::nullopt;
    return entryFrom(q);
}

QByteArray HistoryStore::thumbnail(qint64 id) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.prepare(QStringLiteral("SELECT picture FROM HistoryThumb WHERE id = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toByteArray() : QByteArray();
}

// Ordered by ascending id.
QList<HistoryEntry> HistoryStore::unread(int limit) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM History WHERE read = 0 ORDER BY id LIMIT ?").arg(kColumns));
    q.addBindValue(limit);
    QList<HistoryEntry> rows;
    if (q.exec())
        while (q.next())
            rows << entryFrom(q);
    return rows;
}

int HistoryStore::count() const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    return q.exec(QStringLiteral("SELECT count(*) FROM History")) && q.next() ? q.value(0).toInt() : 0;
}

// coalesce turns the NULL sum of an empty table into 0.
qint64 HistoryStore::totalBytes() const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    return q.exec(QStringLiteral("SELECT coalesce(sum(bytes), 0) FROM History")) && q.next()
               ? q.value(0).toLongLong()
               : 0;
}

// Collects picture names before deleting so the caller can remove the files. Thumbnails are
// deleted first, while the subquery can still find their History ids, and then the rows, whose
// delete trigger updates the word index. condition is placed into all three statements and values
// bound to each; any failure rolls back and returns an empty list.
QStringList HistoryStore::removeWhere(const QString& condition, const QVariantList& values) {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    QStringList pictures;
    if (!open_ || !db.transaction()) return pictures;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT picture FROM History WHERE ") + condition);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec())
        while (q.next())
            pictures << q.value(0).toString();
    if (!exec(QStringLiteral("DELETE FROM HistoryThumb WHERE id IN (SELECT id FROM History WHERE %1)")
                  .arg(condition),
              values) ||
        !exec(QStringLiteral("DELETE FROM History WHERE ") + condition, values) || !db.commit()) {
        db.rollback();
        return {};
    }
    return pictures;
}

QStringList HistoryStore::remove(qint64 id) {
    return removeWhere(QStringLiteral("id = ?"), {id});
}

QStringList HistoryStore::clear() {
    // The condition '1' selects every row.
    return removeWhere(QStringLiteral("1"), {});
}

// Age pruning runs first. The size pass then walks from the newest row, adding bytes until the sum
// first exceeds maxBytes. For example, with maxBytes 10 and newest rows of 4, 5 and 3 bytes, the
// sums are 4, 9 and 12, so the third row is the first out.
QStringList HistoryStore::prune(qint64 maxBytes, int keepDays, const QDateTime& now) {
    QStringList gone;
    if (keepDays > 0)
        gone += removeWhere(QStringLiteral("taken < ?"), {now.addDays(-keepDays).toMSecsSinceEpoch()});
    qint64 total = totalBytes();
    if (total <= maxBytes) return gone;
    // The newest captures that fit stay; everything older goes.
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, bytes FROM History ORDER BY taken DESC, id DESC"))) return gone;
    qint64 kept = 0;
    qint64 firstOut = -1;
    while (q.next()) {
        kept += q.value(1).toLongLong();
        if (kept > maxBytes) {
            firstOut = q.value(0).toLongLong();
            break;
        }
    }
    q.finish();
    if (firstOut < 0) return gone;
    const std::optional<HistoryEntry> boundary = entry(firstOut);
    if (!boundary) return gone;
    // Mirrors the walk's order of taken descending, then id descending. It removes the boundary
    // row and everything after it in that order: rows taken earlier, or rows taken at the same
    // instant whose id is not above it.
    gone += removeWhere(QStringLiteral("taken < ? OR (taken = ? AND id <= ?)"),
                        {boundary->taken.toMSecsSinceEpoch(), boundary->taken.toMSecsSinceEpoch(), firstOut});
    return gone;
}

} // namespace data
