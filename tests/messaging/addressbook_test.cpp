// The address-book tab over a real database: numbering, the data-entry limit, the send targets, the
// search and a second running copy holding the tables.
#include "OtherCopy.h"
#include "ScriptedPorts.h"
#include "data/AddressTables.h"
#include "data/DataResult.h"
#include "data/MessagingTables.h"
#include "messaging/addressbook/TAddressBook.h"
#include "messaging/addressbook/TFindDlg.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using messaging::addressbook::MemberModel;
using messaging::addressbook::TAddressBook;

namespace {

// Each test gets its own temporary folder, so the database starts fresh. ScriptedMessages answers
// the message boxes the tab raises and records what was asked.
class AddressBook : public ::testing::Test {
protected:
    void SetUp() override {
        // The database is opened once and closed again, so each test begins with it closed; the
        // tab and the helpers open it when they need it.
        ASSERT_TRUE(db.open().ok());
        db.close();
    }
    // The tab, entered; every MMS window it would open is recorded instead.
    std::unique_ptr<TAddressBook> enter() {
        messaging::addressbook::AddressBookHooks hooks;
        // Only the text line is recorded, and the tests compare it with the expected total-count
        // lines.
        hooks.openMmsWindow = [this](const QString& line) { mmsLog << line; };
        auto book = std::make_unique<TAddressBook>(db, hooks);
        // Entering the tab is what opens the tables, and tablesOpen() checks that it did.
        book->PageControlMChange(true);
        EXPECT_TRUE(book->tablesOpen());
        return book;
    }
    void addRows(const QList<std::pair<QString, QString>>& rows) {
        ASSERT_TRUE(db.open().ok());
        // New rows take numbers after the stored counter, and the last one used is saved back.
        // With the counter at 4, two rows get 5 and 6 and the counter becomes 6. The database is
        // left open.
        int mast = data::MastTable::read(db).value;
        for (const auto& [name, hp] : rows)
            ASSERT_TRUE(data::MemberTable::insert(db, {0, name, hp, "", "", ++mast}).ok());
        ASSERT_TRUE(data::MastTable::store(db, mast).ok());
    }
    QList<int> mastsInUse() {
        QList<int> masts;
        for (const auto& row : data::MemberTable::list(db).value)
            masts << row.mast;
        return masts;
    }
    static void typeRow(TAddressBook& book, const QString& name, const QString& hp) {
        ASSERT_TRUE(book.insertRow());
        // insertRow appends, so the new row is the last one.
        const int row = book.model()->rowCount() - 1;
        book.model()->setData(book.model()->index(row, MemberModel::Name), name);
        book.model()->setData(book.model()->index(row, MemberModel::Hp), hp);
    }
    static void selectRows(TAddressBook& book, const QList<int>& rows) {
        book.DBGrid1->clearSelection();
        // Selecting the name cell with the Rows flag selects whole rows, as a click on the grid
        // would.
        for (int r : rows)
            book.DBGrid1->selectionModel()->select(book.model()->index(r, MemberModel::Name),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir;
    data::Database db{dir.path() + "/Data/Pixora.db"};
    QStringList mmsLog;
    ScriptedMessages messages;
};

} // namespace

// Four rows are numbered 1 to 4. Deleting rows 2 and 3 removes numbers 3 and 4, the counter falls
// to 2, and the next new row gets 3.
TEST_F(AddressBook, NewRowsAreNumberedAndDeletingTheHighestSetsTheCounterBack) {
    auto book = enter();
    book->Button11Click();
    ASSERT_TRUE(book->dataEntryMode());
    for (const char* name : {"가", "나", "다", "라"})
        typeRow(*book, QString::fromUtf8(name), "010-1234-5678");
    book->Button13Click();
    EXPECT_EQ(mastsInUse(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(data::MastTable::read(db).value, 4);

    book->Button12Click();
    selectRows(*book, {2, 3});
    // One Yes answers the single confirmation the delete asks for.
    messages.answer(core::Answer::Yes);
    book->Button14Click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(mastsInUse(), (QList<int>{1, 2}));
    EXPECT_EQ(data::MastTable::read(db).value, 2);
    EXPECT_EQ(book->Total1->text(), QStringLiteral("총자료수: 2"));

    book->Button11Click();
    typeRow(*book, QStringLiteral("마"), "010");
    book->Button13Click();
    EXPECT_EQ(mastsInUse(), (QList<int>{1, 2, 3})) << "the freed number is used again";

    // "No" deletes nothing; nothing selected asks nothing and says so.
    book->Button12Click();
    selectRows(*book, {0});
    messages.answer(core::Answer::No);
    book->Button14Click();
    EXPECT_EQ(mastsInUse().size(), 3);
    book->DBGrid1->clearSelection();
    // An Ok is queued for the box that reports that nothing is selected.
    messages.answer(core::Answer::Ok);
    book->Button14Click();
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("앗! 선택된 자료가 없습니다!")));

    // Sorting by input order also sets the counter back when it ran ahead.
    ASSERT_TRUE(data::MastTable::store(db, 40).ok());
    // The highest number in use is 3, so the counter drops from 40 to 3.
    book->Button19Click();
    EXPECT_EQ(data::MastTable::read(db).value, 3);
}

// Rows accumulate across the cases because the database is kept. The first case fills up to 50 and
// the second adds one more to reach 51.
TEST_F(AddressBook, DataEntryIsRefusedFromTheFiftyFirstRowButADoubleClickStillEntersIt) {
    const struct {
        int rows;
        bool entered;
    } cases[] = {{50, true}, {51, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(db.open().ok());
        QList<std::pair<QString, QString>> rows;
        // Starts from the current count, so only the missing rows are added.
        for (int i = data::MemberTable::count(db).value; i < c.rows; ++i)
            rows.append({QStringLiteral("사람%1").arg(i), "010"});
        addRows(rows);
        db.close();
        auto book = enter();
        const int asked = messages.asked.size();
        // An Ok is queued only where the refusal box is expected.
        if (!c.entered) messages.answer(core::Answer::Ok);
        book->Button11Click();
        EXPECT_EQ(book->dataEntryMode(), c.entered);
        if (!c.entered) {
            ASSERT_EQ(messages.asked.size(), asked + 1);
            EXPECT_EQ(messages.asked.last().text, QStringLiteral("자료입력 수의 제한이 있습니다..!"));
            // A double click still enters data entry past the limit.
            book->DBGrid1DblClick();
            EXPECT_TRUE(book->dataEntryMode());
        }
    }
}

TEST_F(AddressBook, SendButtonsFillTheTargetsWithTheBlankRowWhenNothingIsSendable) {
    // The international, blank and landline numbers are not copied, so the first send copies
    // nothing and leaves the targets table with one blank row. The MMS window still opens, with a
    // total of 0.
    addRows({{"국제", "+82-10-1234-5678"}, {"빈칸", ""}, {"유선", "02-123-4567"}, {"휴대", "010-2222-3333"}});
    db.close();
    auto book = enter();

    selectRows(*book, {0, 1, 2});
    book->Button16Click();
    ASSERT_EQ(mmsLog.size(), 1) << "the MMS window still opens";
    EXPECT_EQ(mmsLog.last(), QStringLiteral("★ 발송대상 총자료수: 0"));
    auto targets = data::Member2Table::list(db).value;
    ASSERT_EQ(targets.size(), 1);
    EXPECT_TRUE(targets[0].name.isEmpty() && targets[0].hp.isEmpty() && targets[0].fax.isEmpty() &&
                targets[0].bsCheck.isEmpty());

    book->Button15Click();
    EXPECT_EQ(mmsLog.last(), QStringLiteral("★ 현재 발송대상 총자료수: 0"));

    selectRows(*book, {1, 3});
    // Of rows 1 and 3, only the mobile number in row 3 is copied.
    book->Button16Click();
    EXPECT_EQ(mmsLog.last(), QStringLiteral("★ 발송대상 총자료수: 1 "));
    targets = data::Member2Table::list(db).value;
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0].hp, QStringLiteral("010-2222-3333"));

    // Every row: the ones not copied are left selected.
    book->Button17Click();
    // Row 3 was copied and is no longer selected; rows 0 to 2 were not copied and stay selected.
    EXPECT_EQ(mmsLog.last(), QStringLiteral("★ 발송대상 총자료수: 1 "));
    EXPECT_EQ(book->selectedRows(), (QList<int>{0, 1, 2}));

    // Wrong mode and nothing selected are refused without touching the targets.
    book->Button11Click();
    // Two Oks, one for each of the two refusals that follow.
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    for (auto click : {&TAddressBook::Button15Click, &TAddressBook::Button17Click})
        (book.get()->*click)();
    EXPECT_EQ(messages.texts().count(
                  QStringLiteral("앗! 자료 선택상태가 아닙니다!\n\r \n\r먼저 [자료선택] 버튼을 누르십시오.")),
              2);
    // Four windows in all, from the two sends, the current-targets check and the every-row send;
    // the refused clicks add none.
    EXPECT_EQ(mmsLog.size(), 4);
}

TEST_F(AddressBook, SearchGoesToTheNearestRowInTheOrderOfTheTypedField) {
    addRows({{"최지우", "010-4"}, {"김철수", "010-1"}, {"이민호", "010-3"}, {"박영희", "010-2"}});
    db.close();
    auto book = enter();
    messaging::addressbook::TFindDlg find(*book);
    find.FormShow();
    EXPECT_EQ(book->model()->orderColumn(), MemberModel::Name);

    // Gives the name when exactly one row is selected, otherwise a count such as "<0 rows>", so a
    // lost selection shows up in the failure message.
    auto current = [&] {
        const QList<int> rows = book->selectedRows();
        return rows.size() == 1
                   ? book->model()->data(book->model()->index(rows[0], MemberModel::Name)).toString()
                   : QStringLiteral("<%1 rows>").arg(rows.size());
    };
    // In name order the rows are 김철수, 박영희, 이민호, 최지우, and each text selects the first row at or
    // after it. "나" falls between 김철수 and 박영희, and "이민호가" sorts after 이민호. A text past every name,
    // such as "힣", lands on the last row, and an empty text selects the first.
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"", "김철수"},       {"김", "김철수"},       {"나", "박영희"},
                 {"이민호", "이민호"}, {"이민호가", "최지우"}, {"힣", "최지우"}};
    for (const auto& c : cases) {
        find.NameText->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(current(), QString::fromUtf8(c.found)) << c.typed;
    }

    // Moving to the number field empties the name field and orders the rows by number, where
    // "010-3" finds 이민호.
    find.TextEnter(find.HpText);
    EXPECT_TRUE(find.NameText->text().isEmpty());
    find.HpText->setText("010-3");
    EXPECT_EQ(book->model()->orderColumn(), MemberModel::Hp);
    EXPECT_EQ(current(), QStringLiteral("이민호"));
}

TEST_F(AddressBook, AnotherRunningCopyHoldingTheTablesGetsTheInUseBoxAndNothingIsLost) {
    addRows({{"여기", "010-1111-0000"}});
    db.close();
    OtherCopyEditing other;
    ASSERT_TRUE(other.start(DATA_EDIT_HOLDER, db.path()));

    // The other process holds the tables, but this tab can still read them. Inserting is refused
    // with the in-use box, and the grid is left unchanged.
    auto book = enter();
    EXPECT_EQ(book->model()->rowCount(), 1) << "reading is not blocked";
    book->Button11Click();
    messages.answer(core::Answer::Ok);
    EXPECT_FALSE(book->insertRow());
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, data::kInUseAddressBookMessage);
    EXPECT_EQ(book->model()->rowCount(), 1);

    // After post() the other copy no longer blocks. The expected list places its row "다른 곳" after
    // the one typed here.
    ASSERT_TRUE(other.post());

    typeRow(*book, QStringLiteral("나중"), "010-5555-0000");
    book->Button13Click();
    book->PageControlMChange(false);
    ASSERT_TRUE(db.open().ok());
    QStringList names;
    for (const auto& row : data::MemberTable::list(db).value)
        names << row.name;
    EXPECT_EQ(names, (QStringList{"여기", "나중", "다른 곳"}));
    // The in-use box was the only box asked during the whole test.
    EXPECT_EQ(messages.asked.size(), 1);
}

// A row the tables refuse, then another copy holding them while the tab is left: what was typed
// stays in the grid and is stored once the tab is entered again.
TEST_F(AddressBook, RowsThatCannotBeStoredWhenTheTabIsLeftStayInTheGrid) {
    auto book = enter();
    book->Button11Click();
    typeRow(*book, QString(41, QLatin1Char('x')), "010-1234-0000"); // one byte wider than the field
    messages.answer(core::Answer::Ok);
    book->Button13Click();
    ASSERT_EQ(messages.asked.size(), 1) << "the refused row is reported";

    OtherCopyEditing other;
    ASSERT_TRUE(other.start(DATA_EDIT_HOLDER, db.path()));

    // Ok for the in-use box that appears when the tab is left while the other copy holds the
    // tables.
    messages.answer(core::Answer::Ok);
    book->PageControlMChange(false);
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[1].text, data::kInUseAddressBookMessage);
    // Leaving failed, so the tables stay open and the unstored row is still there with its number.
    ASSERT_TRUE(book->tablesOpen());
    ASSERT_EQ(book->model()->rowCount(), 1);
    EXPECT_EQ(book->model()->data(book->model()->index(0, MemberModel::Hp)).toString(), "010-1234-0000");

    ASSERT_TRUE(other.post());

    // Re-entering with the tables free; the name is shortened so the row can be stored.
    book->PageControlMChange(true);
    book->model()->setData(book->model()->index(0, MemberModel::Name), QStringLiteral("고친 이름"));
    book->Button13Click();
    book->PageControlMChange(false);
    // Leaving succeeds this time and closes the tables.
    EXPECT_FALSE(book->tablesOpen());
    ASSERT_TRUE(db.open().ok());
    QStringList stored;
    for (const auto& row : data::MemberTable::list(db).value)
        stored << row.name + "/" + row.hp;
    // The row typed here is stored once, with its corrected name, before the other copy's row.
    EXPECT_EQ(stored, (QStringList{"고친 이름/010-1234-0000", "다른 곳/010-9999-0000"})) << stored.join(", ").toStdString();
    EXPECT_EQ(messages.asked.size(), 2);
}

// The user's own path with real keys and pointer through the X server: data entry, typing with Enter
// moving on, saving, a click on a title, and Shift-click selecting a range.
// As in a table grid, and as the shipped usage text tells: typing into the empty grid after "자료입력"
// starts the first row, and Down on the last row adds the next; the count follows the stored rows.
TEST_F(AddressBook, TypingIntoTheEmptyGridAndDownOnTheLastRowAddRows) {
    // Skips unless running under X with xdotool present, because the keys and clicks go through
    // the X server.
    if (QGuiApplication::platformName() != "xcb" || QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    auto book = enter();
    book->setGeometry(100, 100, 900, 400);
    book->show();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    QTest::qWait(200);
    // Every xdotool call must succeed and is followed by 150 ms of event handling, so the grid has
    // reacted before the next check.
    auto xdotool = [](const QStringList& args) {
        EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
        QTest::qWait(150);
    };
    const QPoint button = book->Button11->mapToGlobal(book->Button11->rect().center());
    xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"});
    ASSERT_TRUE(book->dataEntryMode());
    ASSERT_EQ(book->model()->rowCount(), 0);
    EXPECT_EQ(book->Total1->text(), QStringLiteral("총자료수: 0"));

    xdotool({"type", "--delay", "30", "Kim"});
    ASSERT_EQ(book->model()->rowCount(), 1) << "typing into the empty grid starts a row";
    // Return moves from the name cell to the number cell. Down on that last row then adds a second
    // row, and a second Down does nothing while that row is still empty.
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "30", "0101"});
    xdotool({"key", "Down"});
    EXPECT_EQ(book->model()->rowCount(), 2) << "Down on the last row adds one";
    xdotool({"key", "Down"});
    EXPECT_EQ(book->model()->rowCount(), 2) << "but not below a row still empty";
    xdotool({"type", "--delay", "30", "Lee"});
    const QPoint save = book->Button13->mapToGlobal(book->Button13->rect().center());
    xdotool({"mousemove", QString::number(save.x()), QString::number(save.y()), "click", "1"}); // 자료저장

    ASSERT_TRUE(db.open().ok());
    QStringList stored;
    for (const auto& row : data::MemberTable::list(db).value)
        stored << row.name + "/" + row.hp + "/" + QString::number(row.mast);
    // Lee was given no number, so it is stored with an empty number and the next input-order
    // number, 2.
    EXPECT_EQ(stored, (QStringList{"Kim/0101/1", "Lee//2"}));
    EXPECT_EQ(book->Total1->text(), QStringLiteral("총자료수: 2")) << "counted as the rows are stored";
}

// A character the tables cannot keep in code page 949 is refused as it is typed, not stored as "?".
TEST_F(AddressBook, CharactersOutsideCodePage949AreRefusedInTheCells) {
    auto book = enter();
    book->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    book->Button11Click();
    ASSERT_TRUE(book->insertRow());
    const QModelIndex cell = book->model()->index(0, MemberModel::Name);
    book->DBGrid1->edit(cell);
    // The cell editor is found by its object name among the viewport's children.
    auto* editor = book->DBGrid1->viewport()->findChild<QLineEdit*>(QStringLiteral("LpName"));
    ASSERT_TRUE(editor);
    editor->setFocus();
    messages.answer(core::Answer::Ok);
    // Only 김 and x can be kept in code page 949; the Devanagari letter and the emoji are refused
    // as they are typed.
    for (const QString& c : {QStringLiteral("김"), QStringLiteral("ग"), QStringLiteral("😀"), QStringLiteral("x")})
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, c, Qt::NoModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("김x"));
    // QTRY_COMPARE keeps handling events until the box has been asked. A single box is expected
    // even though two characters are refused.
    QTRY_COMPARE(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("코드 페이지 949")));
}

TEST_F(AddressBook, RealKeysAndPointerThroughTheXServer) {
    if (QGuiApplication::platformName() != "xcb" || QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    addRows({{"Park", "0102"}});
    db.close();
    auto book = enter();
    book->setGeometry(100, 100, 900, 400);
    book->show();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    QTest::qWait(200);
    auto xdotool = [](const QStringList& args) {
        EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
        QTest::qWait(150);
    };
    // With a modifier, the key is held down around the click, as for a Shift-click.
    auto click = [&](QWidget* w, QPoint at, const QString& modifier = {}) {
        const QPoint global = w->mapToGlobal(at);
        xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
        if (!modifier.isEmpty()) xdotool({"keydown", modifier});
        xdotool({"click", "1"});
        if (!modifier.isEmpty()) xdotool({"keyup", modifier});
    };
    auto centre = [](QWidget* w) { return w->rect().center(); };

    click(book->Button11, centre(book->Button11));
    ASSERT_TRUE(book->dataEntryMode());
    xdotool({"key", "Insert"});
    xdotool({"type", "--delay", "30", "Kim"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "30", "0101"});
    xdotool({"key", "Return"});
    xdotool({"key", "Insert"});
    xdotool({"type", "--delay", "30", "Lee"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "30", "0103"});
    click(book->Button13, centre(book->Button13));
    ASSERT_TRUE(db.open().ok());
    QStringList stored;
    for (const auto& row : data::MemberTable::list(db).value)
        stored << row.name + "/" + row.hp + "/" + QString::number(row.mast);
    // The existing row Park has number 1, so Kim and Lee, each started with Insert, take 2 and 3.
    EXPECT_EQ(stored, (QStringList{"Park/0102/1", "Kim/0101/2", "Lee/0103/3"}));

    click(book->Button12, centre(book->Button12));
    QHeaderView* titles = book->DBGrid1->horizontalHeader();
    // Clicks 10 pixels into the number column's title to order the rows by number.
    click(titles->viewport(), {titles->sectionViewportPosition(MemberModel::Hp) + 10, titles->height() / 2});
    EXPECT_EQ(book->model()->orderColumn(), MemberModel::Hp);
    {
        const QImage painted = titles->grab().toImage();
        auto colourAt = [&](int column) {
            // Samples each title 4 pixels in from its left edge and 3 from the top; the title of
            // the order column is painted in a colour of its own.
            return painted.pixelColor(titles->sectionViewportPosition(column) + 4, 3).name();
        };
        EXPECT_EQ(colourAt(MemberModel::Hp), QColor(200, 222, 255).name()) << "the title of the order";
        EXPECT_EQ(colourAt(MemberModel::Name), QColor(210, 222, 255).name());
    }
    // Ordered by number, the rows are Kim (0101), Park (0102) and Lee (0103), which is why row 1
    // holds 0102.
    auto rowPoint = [&](int row) {
        return book->DBGrid1->visualRect(book->model()->index(row, MemberModel::Name)).center();
    };
    click(book->DBGrid1->viewport(), rowPoint(0));
    // A Shift-click from row 0 to row 2 selects the whole range; a plain click on row 1 then
    // selects that row alone.
    click(book->DBGrid1->viewport(), rowPoint(2), "shift");
    EXPECT_EQ(book->selectedRows(), (QList<int>{0, 1, 2}));
    click(book->DBGrid1->viewport(), rowPoint(1));
    EXPECT_EQ(book->selectedRows(), (QList<int>{1}));
    EXPECT_EQ(book->model()->data(book->model()->index(1, MemberModel::Hp)).toString(), "0102");
}
