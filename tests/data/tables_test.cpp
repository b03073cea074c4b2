// The table classes: raw text storage of the option record, field widths in code page 949 bytes,
// edit state, and the tables the address book and the MMS window build on.
#include "EngineStore.h"
#include "data/AddressTables.h"
#include "data/Database.h"
#include "data/LogicTable.h"
#include "data/MessagingTables.h"
#include "data/Schema.h"

#include <gtest/gtest.h>

using data::Database;
using data::Status;

namespace {

// Every case runs on a SQLite file and on a database of the tests' own PostgreSQL server.
class Tables : public ::testing::TestWithParam<data::Engine> {
protected:
    void SetUp() override {
        ASSERT_TRUE(store->problem().isEmpty()) << store->problem().toStdString();
        const data::Result opened = db.open();
        ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    }
    QStringList rawColumn(const QString& sql) { return store->rawColumn(sql); }

    std::unique_ptr<EngineStore> store = EngineStore::make(GetParam());
    std::unique_ptr<Database> database = store->database();
    Database& db = *database;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Tables, ::testing::Values(data::Engine::Sqlite, data::Engine::Postgres),
                         [](const auto& info) { return engineName(info.param); });

TEST_P(Tables, LogicExitWriteFillsEmptyTableThenEditsItsOneRecord) {
    ASSERT_TRUE(
        data::LogicTable::write(db, data::LogicTable::flagText(true), data::LogicTable::flagText(false))
            .ok());
    auto flags = data::LogicTable::read(db);
    ASSERT_TRUE(flags.ok());
    EXPECT_TRUE(flags.value.hasRecord);
    EXPECT_EQ(flags.value.check1, "True");
    EXPECT_EQ(flags.value.check2, "False");

    ASSERT_TRUE(data::LogicTable::write(db, "False", "True").ok());
    db.close();
    EXPECT_EQ(rawColumn("SELECT Check1 || '/' || Check2 FROM Logic"), QStringList{"False/True"});
}

TEST_P(Tables, LogicStoresAndReadsTextsVerbatim) {
    // Interpreting the texts is the caller's job: what another writer stored comes back unchanged.
    db.close();
    ASSERT_TRUE(store->runRaw({"INSERT INTO Logic (Check1, Check2) VALUES ('true', '1')",
                               "INSERT INTO Logic (Check1, Check2) VALUES ('True', 'True')"}));
    ASSERT_TRUE(db.open().ok());
    auto flags = data::LogicTable::read(db);
    ASSERT_TRUE(flags.ok());
    EXPECT_EQ(flags.value.check1, "true"); // the first record is the one in use
    EXPECT_EQ(flags.value.check2, "1");

    ASSERT_TRUE(data::LogicTable::write(db, "False", "False").ok());
    db.close();
    EXPECT_EQ(rawColumn("SELECT Check1 || '/' || Check2 FROM Logic ORDER BY " +
                        db.insertionKey(data::Table::Logic)),
              QStringList({"False/False", "True/True"}));
}

TEST_P(Tables, WidthsAreCountedInCodePage949Bytes) {
    struct Case {
        QString name;
        Status expected;
    };
    const Case cases[] = {
        {QString(40, 'a'), Status::Ok},
        {QString(41, 'a'), Status::TooLong},
        {QString(20, QChar(0xAC00)), Status::Ok}, // 20 Hangul syllables = 40 bytes
        {QString(20, QChar(0xAC00)) + 'a', Status::TooLong},
        {QString(27, QChar(0xAC00)), Status::TooLong}, // 27 characters, 81 UTF-8 bytes, 54 cp949 bytes
    };
    for (const Case& c : cases) {
        const auto inserted = data::MemberTable::insert(db, data::MemberRow{0, c.name, "010", "", "", 1});
        EXPECT_EQ(inserted.status(), c.expected) << c.name.size();
        if (c.expected == Status::TooLong) {
            EXPECT_TRUE(inserted.result.message.contains("Member.Name"))
                << inserted.result.message.toStdString();
        }
    }
    EXPECT_EQ(data::MemberTable::count(db).value, 2);

    EXPECT_EQ(data::MsgMmsTable::append(db, QString(1000, QChar(0xD7A3))).status(), Status::Ok);
    EXPECT_EQ(data::MsgMmsTable::append(db, QString(1000, QChar(0xD7A3)) + "!").status(), Status::TooLong);
    EXPECT_EQ(data::Member2Table::append(db, "이름", QString(21, '0')).status(), Status::TooLong);
    EXPECT_EQ(data::LogicTable::write(db, "Falsey", "True").status, Status::TooLong);
    EXPECT_EQ(data::LogicTable::read(db).value.hasRecord, false);
}

TEST_P(Tables, CancelledEditAndCloseDuringEditStoreNothing) {
    ASSERT_TRUE(db.beginEdit(data::Table::Member).ok());
    ASSERT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, "취소", "010", "", "", 1}).ok());
    ASSERT_TRUE(data::MastTable::store(db, 1).ok()); // joins the same edit
    db.cancel();
    EXPECT_EQ(data::MemberTable::count(db).value, 0);
    EXPECT_EQ(data::MastTable::read(db).value, 0);

    ASSERT_TRUE(db.beginEdit(data::Table::Member).ok());
    ASSERT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, "닫힘", "010", "", "", 1}).ok());
    db.close();
    ASSERT_TRUE(db.open().ok());
    EXPECT_EQ(data::MemberTable::count(db).value, 0);

    ASSERT_TRUE(db.beginEdit(data::Table::Member).ok());
    ASSERT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, "저장", "010", "", "", 1}).ok());
    ASSERT_TRUE(db.flush().ok());
    EXPECT_FALSE(db.inEdit());
    db.close();
    EXPECT_EQ(rawColumn("SELECT Name FROM Member"), QStringList{"저장"});
}

TEST_P(Tables, MemberOrdersAndCounter) {
    const QStringList names{"다", "가", "나"};
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(data::MastTable::store(db, i + 1).ok());
        ASSERT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, names[i], "010", "", "", i + 1}).ok());
    }
    auto byName = data::MemberTable::list(db, data::MemberOrder::Name);
    ASSERT_TRUE(byName.ok());
    QStringList order;
    for (const auto& row : byName.value)
        order << row.name;
    EXPECT_EQ(order, QStringList({"가", "나", "다"}));
    EXPECT_EQ(data::MastTable::read(db).value, 3);

    // Deleting the newest row lets the counter go back to the highest number left.
    const auto byMast = data::MemberTable::list(db, data::MemberOrder::Mast).value;
    ASSERT_TRUE(data::MemberTable::remove(db, byMast.last().id).ok());
    EXPECT_EQ(data::MemberTable::highestMast(db).value, 2);

    data::MemberRow edited = byMast.first();
    edited.bigo1 = "비고";
    ASSERT_TRUE(data::MemberTable::update(db, edited).ok());
    EXPECT_EQ(data::MemberTable::list(db).value.first().bigo1, "비고");
}

TEST_P(Tables, TargetsAreNumberedInInsertionOrderAndLookedUpBySentMark) {
    const auto first = data::Member2Table::append(db, "김", "010-1111-2222");
    const auto second = data::Member2Table::append(db, "이", "01033334444");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_LT(first.value, second.value);
    EXPECT_FALSE(data::Member2Table::containsBsCheck(db, "True").value);

    ASSERT_TRUE(data::Member2Table::setBsCheck(db, second.value, "True").ok());
    EXPECT_TRUE(data::Member2Table::containsBsCheck(db, "True").value);

    // Emptying and refilling keeps numbering upwards, so the send order stays the insertion order.
    ASSERT_TRUE(data::Member2Table::clear(db).ok());
    const auto blank = data::Member2Table::appendBlank(db);
    ASSERT_TRUE(blank.ok());
    EXPECT_GT(blank.value, second.value);
    const auto rows = data::Member2Table::list(db).value;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].name.isEmpty() && rows[0].hp.isEmpty() && rows[0].fax.isEmpty() &&
                rows[0].bsCheck.isEmpty());
    db.close();
    // Stored as empty texts, not NULL, so plain lookups by value find them.
    EXPECT_EQ(rawColumn("SELECT count(*) FROM Member2 WHERE Hp = '' AND Fax = '' AND BsCheck = ''"),
              QStringList{"1"});
}

TEST_P(Tables, AccountAndTemplates) {
    EXPECT_FALSE(data::MsgUsrTable::read(db).value.hasRecord);
    data::AccountRow account{"user01", "제목", "02-123-4567", "A1B2", true};
    ASSERT_TRUE(data::MsgUsrTable::write(db, account).ok());
    account.pass.clear();
    ASSERT_TRUE(data::MsgUsrTable::write(db, account).ok());
    const auto read = data::MsgUsrTable::read(db);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value.smsJemok, "제목");
    EXPECT_TRUE(read.value.pass.isEmpty());

    const auto a = data::MsgMmsTable::append(db, "첫째\r\n줄");
    const auto b = data::MsgMmsTable::append(db, QString()); // an empty message is a template too
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_TRUE(data::MsgMmsTable::remove(db, a.value).ok());
    const auto templates = data::MsgMmsTable::list(db).value;
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates[0].id, b.value);
    db.close();
    EXPECT_EQ(rawColumn("SELECT count(*) FROM MsgUsr"), QStringList{"1"});
}
