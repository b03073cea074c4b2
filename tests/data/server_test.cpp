// What differs between the engines, seen from the program: locks of rows and files, schema versions
// and migrations, and (on a server) refusals, restarts and change notifications.
#include "EngineStore.h"
#include "PgServer.h"
#include "data/AddressTables.h"
#include "data/Database.h"
#include "data/MessagingTables.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlDriver>
#include <QThread>

#include <gtest/gtest.h>

using data::Database;
using data::Engine;
using data::Status;
using data::Table;

namespace {

class Engines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { ASSERT_TRUE(store->problem().isEmpty()) << store->problem().toStdString(); }

    std::unique_ptr<Database> openDatabase() {
        auto db = store->database();
        const data::Result opened = db->open();
        EXPECT_TRUE(opened.ok()) << opened.message.toStdString();
        return db;
    }

    std::unique_ptr<EngineStore> store = EngineStore::make(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Both, Engines, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return engineName(info.param); });

qint64 insertMember(Database& db, const QString& name) {
    const auto id = data::MemberTable::insert(db, data::MemberRow{0, name, "010", "", "", 1});
    EXPECT_TRUE(id.ok()) << id.result.message.toStdString();
    return id.value;
}

} // namespace

TEST_P(Engines, RowBeingEditedElsewhereIsInUseAtOnceOtherRowsFollowTheEngine) {
    auto a = openDatabase();
    auto b = openDatabase();
    const qint64 first = insertMember(*a, "첫째");
    const qint64 second = insertMember(*a, "둘째");

    ASSERT_TRUE(a->beginEdit(Table::Member).ok());
    ASSERT_TRUE(a->lockRow(Table::Member, first).ok());

    const data::Result begun = b->beginEdit(Table::Member);
    if (GetParam() == Engine::Sqlite) {
        // The file is locked as a whole: the other copy cannot even start an edit.
        EXPECT_EQ(begun.status, Status::InUseElsewhere);
        EXPECT_EQ(begun.message, data::kInUseAddressBookMessage);
    } else {
        ASSERT_TRUE(begun.ok()) << begun.message.toStdString();
        const data::Result held = b->lockRow(Table::Member, first);
        EXPECT_EQ(held.status, Status::InUseElsewhere);
        EXPECT_EQ(held.message, data::kInUseAddressBookMessage);
        b->cancel();
        ASSERT_TRUE(b->beginEdit(Table::Member).ok());
        EXPECT_TRUE(b->lockRow(Table::Member, second).ok()) << "another row stays free";
        b->cancel();
        // A plain write of the held row is refused too, never a silent overwrite.
        const data::Result overwritten =
            data::MemberTable::update(*b, data::MemberRow{first, "덮어쓰기", "010", "", "", 1});
        EXPECT_EQ(overwritten.status, Status::InUseElsewhere);
    }
    ASSERT_TRUE(a->post().ok());
    ASSERT_TRUE(b->beginEdit(Table::Member).ok());
    EXPECT_TRUE(b->lockRow(Table::Member, first).ok());
    b->cancel();
}

TEST_P(Engines, StoreOfTheFirstVersionIsMigratedKeepingItsRows) {
    QStringList statements = data::schema::migrationStatements(GetParam(), 1);
    if (GetParam() == Engine::Sqlite) {
        statements << QStringLiteral("PRAGMA application_id = %1").arg(data::schema::kApplicationId)
                   << "PRAGMA user_version = 1";
    } else {
        statements << "CREATE TABLE PixoraSchema (Version INTEGER NOT NULL)"
                   << "INSERT INTO PixoraSchema (Version) VALUES (1)";
    }
    statements << "INSERT INTO Member2 (Name, Hp, Fax, BsCheck) VALUES ('김', '010', '', '')";
    ASSERT_TRUE(store->runRaw(statements));

    auto db = openDatabase();
    db->close();
    EXPECT_EQ(store->rawColumn("SELECT Name || ClaimedBy || ClaimedUntil FROM Member2"), QStringList{"김0"});
    const QString version =
        GetParam() == Engine::Sqlite ? "PRAGMA user_version" : "SELECT Version FROM PixoraSchema";
    EXPECT_EQ(store->rawColumn(version), QStringList{QString::number(data::schema::kVersion)});
    // A second opening finds nothing to do.
    EXPECT_TRUE(db->open().ok());
}

TEST(Server, RefusalsSayWhatIsWrongAndNeverShowThePassword) {
    PgServer& server = PgServer::shared();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.createDatabase();
    ASSERT_FALSE(database.isEmpty());

    data::ServerSettings down = server.settings(database);
    down.port = server.port() == 1 ? 2 : 1; // nobody listens on these ports

    Database newer(server.settings(database), PgServer::kPassword);
    ASSERT_TRUE(newer.open().ok());
    newer.close();
    {
        Database raw(server.settings(database), PgServer::kPassword);
        ASSERT_TRUE(raw.open().ok());
        QSqlQuery query;
        ASSERT_TRUE(raw.exec(query, Table::Logic, "UPDATE PixoraSchema SET Version = ?", {99}).ok());
    }

    const QString wrongPassword = "not-the-password-42";
    struct Case {
        const char* what;
        data::ServerSettings settings;
        QString password;
        Status expected;
        const char* says;
    };
    const Case cases[] = {
        {"down", down, PgServer::kPassword, Status::ServerDown, "연결할 수 없습니다"},
        {"wrong password", server.settings(database), wrongPassword, Status::LoginRefused, "로그인"},
        {"newer schema", server.settings(database), PgServer::kPassword, Status::UnknownShape, "새롭습니다"},
    };
    for (const Case& c : cases) {
        Database db(c.settings, c.password);
        const data::Result opened = db.open();
        EXPECT_EQ(opened.status, c.expected) << c.what << ": " << opened.message.toStdString();
        EXPECT_TRUE(opened.message.contains(QString::fromUtf8(c.says))) << c.what;
        EXPECT_FALSE(opened.message.contains(c.password)) << c.what;
        EXPECT_FALSE(db.isOpen());
    }
}

TEST(Server, RestartIsSurvivedTheOpenEditIsReportedAndNothingPostedIsLost) {
    PgServer& server = PgServer::shared();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    auto store = EngineStore::make(Engine::Postgres);
    auto db = store->database();
    ASSERT_TRUE(db->open().ok());
    insertMember(*db, "먼저");

    ASSERT_TRUE(db->beginEdit(Table::Member).ok());
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    const auto lost = data::MemberTable::insert(*db, data::MemberRow{0, "도중", "010", "", "", 2});
    EXPECT_EQ(lost.status(), Status::ServerDown) << lost.result.message.toStdString();
    EXPECT_FALSE(db->inEdit());

    // The next statement outside an edit opens the connection again; the caller repeats its work.
    ASSERT_TRUE(data::MemberTable::insert(*db, data::MemberRow{0, "도중", "010", "", "", 2}).ok());
    const auto rows = data::MemberTable::list(*db);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value.size(), 2);
    EXPECT_EQ(rows.value[1].name, "도중");
}

TEST(Server, RowsAddedElsewhereAreAnnounced) {
    auto store = EngineStore::make(Engine::Postgres);
    ASSERT_TRUE(store->problem().isEmpty()) << store->problem().toStdString();
    auto watcher = store->database();
    auto writer = store->database();
    ASSERT_TRUE(watcher->open().ok() && writer->open().ok());
    ASSERT_TRUE(watcher->listenForChanges(Table::Member));
    QStringList heard;
    QObject::connect(
        watcher->connection().driver(),
        qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(&QSqlDriver::notification),
        [&](const QString& name, QSqlDriver::NotificationSource source, const QVariant&) {
            if (source == QSqlDriver::OtherSource) heard << name;
        });
    insertMember(*writer, "새 줄");
    QElapsedTimer waited;
    waited.start();
    while (heard.isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(heard, QStringList{"Member"});
}

TEST_P(Engines, SharedTargetsAreClaimedOnceAndAKilledClientsClaimsReturn) {
    auto setup = openDatabase();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(data::Member2Table::append(*setup, QString("대상%1").arg(i), "010").ok());
    auto gone = openDatabase();
    // A client that claimed two targets and was killed before sending: its claims last one second.
    const auto lostA = data::Member2Table::claimNext(*gone, "killed", 1);
    const auto lostB = data::Member2Table::claimNext(*gone, "killed", 1);
    ASSERT_TRUE(lostA.ok() && lostB.ok() && lostA.value.mast && lostB.value.mast);
    gone.reset();

    // Three clients take turns until nothing is left to claim; every target is sent exactly once.
    std::vector<std::unique_ptr<Database>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(openDatabase());
    QMap<qint64, int> sent;
    QElapsedTimer waited;
    waited.start();
    for (bool any = true; (any || sent.size() < 30) && waited.elapsed() < 20000;) {
        any = false;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const QString name = QString("client%1").arg(i);
            auto target = data::Member2Table::claimNext(*clients[i], name, 60);
            if (target.status() == Status::InUseElsewhere) continue; // SQLite: another copy writes
            ASSERT_TRUE(target.ok()) << target.result.message.toStdString();
            if (!target.value.mast) continue;
            any = true;
            ++sent[target.value.mast];
            ASSERT_TRUE(data::Member2Table::markClaimSent(*clients[i], target.value.mast, name).ok());
        }
        if (!any) QThread::msleep(100); // the killed client's claims run out after a second
    }
    EXPECT_EQ(sent.size(), 30);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key();
    EXPECT_FALSE(data::Member2Table::containsBsCheck(*setup, "").value);
}
