// Opening the database: creation on first start, and refusal of files that are not ours, which must
// stay byte for byte as they were.
#include "DataTestSupport.h"
#include "TempAppDir.h"
#include "data/AddressTables.h"
#include "data/Database.h"
#include "data/LogicTable.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using data::Database;
using data::Status;

namespace {

// A database of ours with enough rows to span many pages, closed.
void makeFilledDatabase(const QString& path) {
    QStringList statements{"BEGIN"};
    for (int i = 0; i < 400; ++i)
        statements << QStringLiteral(
                          "INSERT INTO Member (Name, Hp, Mast) VALUES ('홍길동%1', '010-1234-%1', %1)")
                          .arg(i);
    statements << "COMMIT";
    {
        Database db(path);
        ASSERT_TRUE(db.open().ok());
    }
    ASSERT_TRUE(runRawSql(path, statements));
}

} // namespace

TEST(DatabaseOpen, FreshInstallCreatesFolderFileAndSchema) {
    TempDataDir dir;
    Database db(dir.dbPath());
    const data::Result opened = db.open();
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    EXPECT_TRUE(db.isOpen());

    // Logic gets no record at creation: the exit save adds it.
    const auto flags = data::LogicTable::read(db);
    ASSERT_TRUE(flags.ok());
    EXPECT_FALSE(flags.value.hasRecord);
    EXPECT_TRUE(flags.value.check1.isEmpty());
    db.close();

    for (const auto& shape : data::schema::tables()) {
        const QString table = data::tableName(shape.table);
        const QStringList columns =
            rawColumn(dir.dbPath(), QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        for (const auto& field : shape.fields)
            EXPECT_TRUE(columns.contains(QString::fromLatin1(field.name)))
                << table.toStdString() << "." << field.name;
    }
    const QStringList indexes =
        rawColumn(dir.dbPath(), "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    EXPECT_EQ(indexes, QStringList({"Member2_BsCheck", "Member2_ClaimedUntil", "Member_Bigo1", "Member_Bigo2",
                                    "Member_Hp", "Member_Mast", "Member_Name"}));
    // Member2 numbers its rows itself.
    EXPECT_TRUE(rawColumn(dir.dbPath(), "SELECT sql FROM sqlite_master WHERE name = 'Member2'")
                    .value(0)
                    .contains("Mast INTEGER PRIMARY KEY AUTOINCREMENT"));
    EXPECT_EQ(rawColumn(dir.dbPath(), "PRAGMA application_id"),
              QStringList{QString::number(data::schema::kApplicationId)});
    // Nothing left over from building the file under a temporary name.
    EXPECT_EQ(filesIn(dir.folder()), QStringList{"Pixora.db"});
}

// The file holds the messaging account: the folder and every database file are its owner's alone,
// whatever the umask, and files left readable by older versions are closed at the next open.
TEST(DatabaseOpen, FolderAndFilesAreTheOwnersAlone) {
    TempDataDir dir;
    const mode_t oldMask = umask(0);
    Database db(dir.dbPath());
    const data::Result opened = db.open();
    umask(oldMask);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    ASSERT_TRUE(data::LogicTable::write(db, "True", "False").ok()); // the write-ahead log exists now
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(dir.folder()), 0700);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(dir.dbPath() + suffix), 0600) << suffix;
    db.close();

    ASSERT_EQ(::chmod(QFile::encodeName(dir.dbPath()).constData(), 0644), 0);
    Database again(dir.dbPath());
    ASSERT_TRUE(again.open().ok());
    EXPECT_EQ(mode(dir.dbPath()), 0600);
}

TEST(DatabaseOpen, ReopensExistingDatabaseWithItsData) {
    TempDataDir dir;
    {
        Database db(dir.dbPath());
        ASSERT_TRUE(db.open().ok());
        ASSERT_TRUE(data::LogicTable::write(db, "True", "False").ok());
    }
    Database db(dir.dbPath());
    ASSERT_TRUE(db.open().ok());
    ASSERT_TRUE(db.open().ok()); // a second open of an open database changes nothing
    const auto flags = data::LogicTable::read(db);
    ASSERT_TRUE(flags.ok());
    EXPECT_EQ(flags.value.check1, "True");
    EXPECT_EQ(flags.value.check2, "False");
}

struct RefusedCase {
    const char* what;
    Status expected;
    // Puts the file to be refused at the path.
    void (*make)(const QString& path);
};

class DatabaseRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DatabaseRefusal, ReportsAndLeavesFileUntouched) {
    TempDataDir dir;
    GetParam().make(dir.dbPath());
    const QByteArray before = fileBytes(dir.dbPath());
    const QStringList filesBefore = filesIn(dir.folder());
    ASSERT_FALSE(filesBefore.isEmpty());

    Database db(dir.dbPath());
    const data::Result result = db.open();
    EXPECT_EQ(result.status, GetParam().expected) << result.message.toStdString();
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_TRUE(result.message.contains("Pixora.db")) << result.message.toStdString();
    EXPECT_FALSE(db.isOpen());
    // Nothing can be written through a refused database.
    EXPECT_EQ(data::LogicTable::write(db, "True", "True").status, Status::NotOpen);
    EXPECT_EQ(data::LogicTable::read(db).status(), Status::NotOpen);
    db.close();

    EXPECT_EQ(fileBytes(dir.dbPath()), before);
    EXPECT_EQ(filesIn(dir.folder()), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DatabaseRefusal,
    ::testing::Values(
        RefusedCase{"random bytes", Status::Damaged,
                    [](const QString& path) {
                        QByteArray bytes(8192, '\0');
                        QRandomGenerator rng(7);
                        for (char& b : bytes)
                            b = char(rng.bounded(256));
                        writeBytes(path, bytes);
                    }},
        RefusedCase{"empty file", Status::Damaged, [](const QString& path) { writeBytes(path, {}); }},
        RefusedCase{"text file", Status::Damaged,
                    [](const QString& path) {
                        writeBytes(path, QByteArray("[Config]\r\nGaro=845\r\n").repeated(40));
                    }},
        RefusedCase{"truncated mid-page", Status::Damaged,
                    [](const QString& path) {
                        makeFilledDatabase(path);
                        const QByteArray bytes = fileBytes(path);
                        writeBytes(path, bytes.left(bytes.size() / 2 + 100));
                    }},
        RefusedCase{"truncated at a page boundary", Status::Damaged,
                    [](const QString& path) {
                        makeFilledDatabase(path);
                        const QByteArray bytes = fileBytes(path);
                        writeBytes(path, bytes.left(bytes.size() / 2 / 4096 * 4096));
                    }},
        RefusedCase{"page overwritten", Status::Damaged,
                    [](const QString& path) {
                        makeFilledDatabase(path);
                        QByteArray bytes = fileBytes(path);
                        ASSERT_GT(bytes.size(), 6 * 4096);
                        bytes.replace(5 * 4096, 4096, QByteArray(4096, '\x5a'));
                        writeBytes(path, bytes);
                    }},
        RefusedCase{"other program's tables", Status::UnknownShape,
                    [](const QString& path) {
                        ASSERT_TRUE(
                            runRawSql(path, {"CREATE TABLE Photos (Id INTEGER PRIMARY KEY, Title TEXT)",
                                             "INSERT INTO Photos (Title) VALUES ('a')"}));
                    }},
        RefusedCase{"field missing", Status::UnknownShape,
                    [](const QString& path) {
                        QStringList statements = data::schema::createStatements();
                        statements.replaceInStrings(QRegularExpression("Bigo2 TEXT[^,]*, "), "");
                        statements.removeIf([](const QString& s) { return s.contains("Member_Bigo2"); });
                        ASSERT_TRUE(runRawSql(path, statements));
                    }},
        RefusedCase{"table missing", Status::UnknownShape,
                    [](const QString& path) {
                        QStringList statements = data::schema::createStatements();
                        statements.removeIf(
                            [](const QString& s) { return s.startsWith("CREATE TABLE MsgMms"); });
                        ASSERT_TRUE(runRawSql(path, statements));
                    }},
        RefusedCase{"another application id", Status::UnknownShape,
                    [](const QString& path) {
                        QStringList statements = data::schema::createStatements();
                        statements << "PRAGMA application_id = 1234";
                        ASSERT_TRUE(runRawSql(path, statements));
                    }},
        RefusedCase{"made by a newer version", Status::UnknownShape,
                    [](const QString& path) {
                        QStringList statements = data::schema::createStatements();
                        statements << "PRAGMA user_version = 99";
                        ASSERT_TRUE(runRawSql(path, statements));
                    }}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

namespace {

// Copies the database at `source` together with its -wal file while `statements` keep their changes
// in the log only: the state a crash leaves behind.
void copyWithPendingLog(const QString& source, const QStringList& statements, const QString& target) {
    QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "pending-log");
    raw.setDatabaseName(source);
    ASSERT_TRUE(raw.open());
    {
        QSqlQuery query(raw);
        for (const QString& sql :
             QStringList{"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0"} + statements)
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    writeBytes(target, fileBytes(source));
    writeBytes(target + "-wal", fileBytes(source + "-wal"));
    raw.close();
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase("pending-log");
    ASSERT_FALSE(fileBytes(target + "-wal").isEmpty());
}

} // namespace

TEST(DatabaseOpen, LogOfAForeignDatabaseIsNotFoldedInButOursIsRecovered) {
    // Another program's database caught mid-use: merely looking at it must not fold its log into it.
    TempDataDir dir;
    QTemporaryDir elsewhere;
    copyWithPendingLog(elsewhere.path() + "/other.db",
                       {"CREATE TABLE Photos (Id INTEGER PRIMARY KEY, Title TEXT)",
                        "INSERT INTO Photos (Title) VALUES ('in the log only')"},
                       dir.dbPath());
    const QByteArray mainBefore = fileBytes(dir.dbPath());
    const QByteArray logBefore = fileBytes(dir.dbPath() + "-wal");
    {
        Database db(dir.dbPath());
        EXPECT_EQ(db.open().status, Status::UnknownShape);
    }
    EXPECT_EQ(fileBytes(dir.dbPath()), mainBefore);
    EXPECT_EQ(fileBytes(dir.dbPath() + "-wal"), logBefore);

    // Our own file left by a crash: the posted row that only reached the log is there after opening.
    TempDataDir ours;
    const QString source = elsewhere.path() + "/Pixora.db";
    ASSERT_TRUE(Database(source).open().ok());
    copyWithPendingLog(source, {"INSERT INTO Member (Name, Mast) VALUES ('로그에만', 1)"}, ours.dbPath());
    Database db(ours.dbPath());
    ASSERT_TRUE(db.open().ok());
    const auto rows = data::MemberTable::list(db);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value.size(), 1);
    EXPECT_EQ(rows.value[0].name, "로그에만");
}

TEST(DatabaseOpen, DefaultPathIsInDataDir) {
    TempAppDir app;
    EXPECT_EQ(Database::defaultPath(), app.path() + "/Data/Pixora.db");
    Database db(Database::defaultPath());
    EXPECT_TRUE(db.open().ok());
    EXPECT_TRUE(QFileInfo::exists(app.file("Data/Pixora.db")));
}

TEST(DatabaseOpen, FolderThatCannotBeMadeIsAFailure) {
    TempDataDir dir;
    writeBytes(dir.folder(), "a file where the folder should be");
    Database db(dir.folder() + "/Pixora.db");
    const data::Result result = db.open();
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST(DatabaseIntegrity, CleanDatabasePassesAndDamageIsFoundWithoutChangingTheFile) {
    TempDataDir dir;
    makeFilledDatabase(dir.dbPath());
    {
        Database db(dir.dbPath());
        ASSERT_TRUE(db.open().ok());
        const data::Result repaired = db.closeAndRepair();
        EXPECT_TRUE(repaired.ok()) << repaired.message.toStdString();
        EXPECT_FALSE(db.isOpen());
    }

    // Swap two bytes of a row inside a Member leaf page: pages stay well-formed, so only the full
    // check, which compares indexes against the rows, can notice.
    QByteArray bytes = fileBytes(dir.dbPath());
    const qsizetype at = bytes.indexOf("홍길동200");
    ASSERT_GT(at, 0);
    bytes[at + 10] = '9';
    bytes[at + 11] = '9'; // "홍길동200" becomes "홍길동299": the row no longer matches its index entries
    writeBytes(dir.dbPath(), bytes);

    const data::Result checked = Database::checkIntegrity(dir.dbPath());
    EXPECT_EQ(checked.status, Status::Damaged) << checked.message.toStdString();
    EXPECT_EQ(fileBytes(dir.dbPath()), bytes);
    EXPECT_EQ(filesIn(dir.folder()), QStringList{"Pixora.db"});
}
