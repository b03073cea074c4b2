// Two running copies on one database: while the other copy holds an edit, every write here is refused
// with the "in use elsewhere" result and its message, promptly and without losing anything.
#include "DataTestSupport.h"
#include "data/AddressTables.h"
#include "data/Database.h"
#include "data/LogicTable.h"
#include "data/MessagingTables.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlTableModel>
#include <gtest/gtest.h>

using data::Database;
using data::Status;

namespace {

// The other copy, in its own process.
class OtherCopy {
public:
    OtherCopy(const QString& dbPath, const QString& mode) {
        process_.start(DATA_EDIT_HOLDER, {dbPath, mode});
        if (!process_.waitForStarted(5000)) return;
        QElapsedTimer waited;
        waited.start();
        while (!process_.canReadLine() && process_.state() == QProcess::Running && waited.elapsed() < 10000)
            process_.waitForReadyRead(1000);
        ready_ = process_.readLine().trimmed() == "ready";
    }
    ~OtherCopy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool ready() const { return ready_; }
    // Sends "post" or "cancel" and waits for the process to end; true when it ended cleanly.
    bool finish(const char* command) {
        process_.write(command);
        process_.write("\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(10000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
    bool ready_ = false;
};

QStringList memberNames(Database& db) {
    QStringList names;
    for (const auto& row : data::MemberTable::list(db).value)
        names << row.name;
    return names;
}

class InUse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open().ok());
        ASSERT_TRUE(data::LogicTable::write(db, "False", "False").ok());
        ASSERT_TRUE(
            data::MemberTable::insert(db, data::MemberRow{0, "여기", "010-1111-0000", "", "", 1}).ok());
    }

    TempDataDir dir;
    Database db{dir.dbPath()};
};

} // namespace

TEST_F(InUse, WritesAreRefusedWhileTheOtherCopyEditsAndNothingIsLost) {
    OtherCopy other(dir.dbPath(), "edit");
    ASSERT_TRUE(other.ready());

    struct Attempt {
        const char* what;
        std::function<data::Result()> write;
        const QString& message;
    };
    const Attempt attempts[] = {
        {"exit save of Logic", [&] { return data::LogicTable::write(db, "True", "True"); },
         data::kInUseAddressBookMessage},
        {"new address row",
         [&] {
             return data::MemberTable::insert(db, data::MemberRow{0, "새", "010", "", "", 2}).result;
         },
         data::kInUseAddressBookMessage},
        {"counter", [&] { return data::MastTable::store(db, 2); }, data::kInUseAddressBookMessage},
        {"send target", [&] { return data::Member2Table::append(db, "김", "010").result; },
         data::kInUseMessagingMessage},
        {"account",
         [&] {
             return data::MsgUsrTable::write(db, data::AccountRow{"id", "", "", "", true});
         },
         data::kInUseMessagingMessage},
        {"template", [&] { return data::MsgMmsTable::append(db, "문자").result; },
         data::kInUseMessagingMessage},
        {"grid model writing on its own",
         [&] {
             QSqlTableModel model(nullptr, db.connection());
             model.setTable("Member");
             model.setEditStrategy(QSqlTableModel::OnManualSubmit);
             model.select();
             model.setData(model.index(0, model.fieldIndex("Name")), "고침");
             return model.submitAll() ? data::Result::success()
                                      : db.errorResult(model.lastError(), data::Table::Member);
         },
         data::kInUseAddressBookMessage},
    };
    for (const Attempt& attempt : attempts) {
        QElapsedTimer timer;
        timer.start();
        const data::Result result = attempt.write();
        EXPECT_EQ(result.status, Status::InUseElsewhere) << attempt.what;
        EXPECT_EQ(result.message, attempt.message) << attempt.what;
        EXPECT_LT(timer.elapsed(), 3000) << attempt.what; // refused after the short busy wait, not retried
        EXPECT_FALSE(db.inEdit()) << attempt.what;
    }

    // Reading goes on and shows the last posted state, not the other copy's pending row.
    const auto flags = data::LogicTable::read(db);
    ASSERT_TRUE(flags.ok());
    EXPECT_EQ(flags.value.check1, "False");
    EXPECT_EQ(memberNames(db), QStringList{"여기"});

    ASSERT_TRUE(other.finish("post"));

    // The other copy's edit arrived whole, ours from before is intact, and the refused ones left no trace.
    EXPECT_EQ(memberNames(db), QStringList({"여기", "다른 곳"}));
    EXPECT_EQ(data::LogicTable::read(db).value.check1, "False");
    EXPECT_EQ(data::Member2Table::count(db).value, 0);
    // With the other copy done, the same write goes through.
    ASSERT_TRUE(data::LogicTable::write(db, "True", "True").ok());
    db.close();
    EXPECT_EQ(rawColumn(dir.dbPath(), "SELECT Check1 || '/' || Check2 FROM Logic"), QStringList{"True/True"});
    EXPECT_TRUE(Database::checkIntegrity(dir.dbPath()).ok());
}

TEST_F(InUse, EditStartedHereIsRefusedAtItsStart) {
    OtherCopy other(dir.dbPath(), "edit");
    ASSERT_TRUE(other.ready());
    const data::Result begun = db.beginEdit(data::Table::Member2);
    EXPECT_EQ(begun.status, Status::InUseElsewhere);
    EXPECT_EQ(begun.message, data::kInUseMessagingMessage);
    EXPECT_FALSE(db.inEdit());
    ASSERT_TRUE(other.finish("cancel"));
    EXPECT_EQ(memberNames(db), QStringList{"여기"}); // the cancelled edit elsewhere stored nothing
    EXPECT_TRUE(db.beginEdit(data::Table::Member2).ok());
    db.cancel();
}

TEST_F(InUse, OurEditRefusesTheOtherCopy) {
    ASSERT_TRUE(db.beginEdit(data::Table::Member).ok());
    ASSERT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, "편집중", "010", "", "", 2}).ok());
    {
        // The other copy cannot even start its edit and reports so with a non-zero exit.
        QProcess other;
        other.start(DATA_EDIT_HOLDER, {dir.dbPath(), "edit"});
        ASSERT_TRUE(other.waitForFinished(10000));
        EXPECT_EQ(other.exitCode(), 4);
    }
    ASSERT_TRUE(db.post().ok());
    EXPECT_EQ(memberNames(db), QStringList({"여기", "편집중"}));
}

TEST_F(InUse, AnotherCopyThatOnlyHasTheTablesOpenDoesNotBlock) {
    OtherCopy other(dir.dbPath(), "open");
    ASSERT_TRUE(other.ready());
    EXPECT_TRUE(data::LogicTable::write(db, "True", "False").ok());
    EXPECT_TRUE(data::MemberTable::insert(db, data::MemberRow{0, "둘째", "010", "", "", 2}).ok());
    EXPECT_TRUE(other.finish("cancel"));
    EXPECT_EQ(memberNames(db), QStringList({"여기", "둘째"}));
}
