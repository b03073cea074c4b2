/*
 * Drives the save window and its folder name list window against the list file in the application
 * folder. The list window edits the rows of the save window's folder table, which also fills the
 * FolderName drop-down, and its Button4Click writes the rows to the file. The tests cover adding,
 * editing and deleting rows, the 30-byte limit, byte-exact round trips, unreadable and unwritable
 * files, the chosen folder name surviving list edits, and the record navigator.
 */
#include "FullDisk.h"
#include "OutputFixture.h"
#include "output/FolderListFile.h"
#include "output/FolderTable.h"
#include "output/RecordNavigator.h"
#include "output/TF_FileSave.h"
#include "output/TF_FileSaveItem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using output::FolderListFile;

namespace {

struct FolderWindows : OutputFixture {
    ScriptedMessages messages;
    output::TF_FileSave saveWindow{commands, &window};
    output::TF_FileSaveItem& list = *saveWindow.F_FileSaveItem();
    output::FolderTable& table = *saveWindow.TbFolder();

    ~FolderWindows() override {
        if (list.isVisible()) list.close();
        if (saveWindow.isVisible()) saveWindow.close();
    }
    QString listFile() const { return appDir.file("FolderList.txt"); }
    // Types `text` into the cell editor the add button opened.
    void typeIntoEditor(const QString& text) {
        // The add button opens a line editor on the grid's current cell; the test fails here if
        // none is open.
        auto* editor = qobject_cast<QLineEdit*>(list.DBGrid1->indexWidget(list.DBGrid1->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    }
};

TEST_F(FolderWindows, EmptyListIsWrittenAsOneNullRow) {
    saveWindow.show();
    list.show();
    list.Button4Click();
    EXPECT_EQ(readAll(listFile()), FolderListFile::format({""}));
    // An empty list is still written with one row holding an empty name, a bare comma after the
    // header.
    EXPECT_TRUE(readAll(listFile()).endsWith("\"List\",\r\n,\r\n"));
}

TEST_F(FolderWindows, RowsAddedEditedAndDeletedReachTheDropDownAndTheFile) {
    saveWindow.show();
    list.show();
    list.Button1Click();
    typeIntoEditor("보고서");
    list.Button1Click(); // adding again stores the row being edited
    typeIntoEditor("회의록");
    // Button3Click stores the edited row without adding another.
    list.Button3Click();
    list.Button1Click();
    typeIntoEditor("지울것");
    list.Button3Click();
    EXPECT_EQ(table.stringList(), QStringList({"보고서", "회의록", "지울것"}));
    EXPECT_EQ(saveWindow.FolderName->count(), 3);
    EXPECT_EQ(saveWindow.FolderName->itemText(1), "회의록");

    // Deleting asks first with Yes and No buttons; No keeps all three rows.
    messages.answer(core::Answer::No);
    list.Button2Click();
    EXPECT_EQ(table.rowCount(), 3);
    messages.answer(core::Answer::Yes);
    list.Button2Click();
    EXPECT_EQ(messages.asked.last().text, "정말 삭제하시겠습니까?");
    EXPECT_EQ(messages.asked.last().buttons, core::Buttons::YesNo);
    EXPECT_EQ(table.stringList(), QStringList({"보고서", "회의록"}));

    list.Button4Click();
    EXPECT_EQ(readAll(listFile()), FolderListFile::format({"보고서", "회의록"}));
}

TEST_F(FolderWindows, NamesAreCutToThirtyBytes) {
    saveWindow.show();
    list.show();
    list.Button1Click();
    typeIntoEditor(QString(20, QChar(0xAC00))); // 40 bytes of Hangul
    list.Button3Click();
    // Only whole syllables that fit in 30 bytes are kept, here 15 of the 20.
    EXPECT_EQ(table.stringList(), QStringList{QString(15, QChar(0xAC00))});
}

TEST_F(FolderWindows, AFileReadAndWrittenBackIsUnchanged) {
    const QStringList names{"보고서", "", "say \"hi\", 50%", "two\r\nlines", "a,b", "%%%", "똠방각하"};
    const QByteArray bytes = FolderListFile::format(names);
    QFile file(listFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    saveWindow.show();
    // Showing the save window loads the file into the table; opening and closing the list window
    // then leaves the file's bytes as they were.
    EXPECT_EQ(table.stringList(), names);
    list.show();
    list.close();
    EXPECT_EQ(readAll(listFile()), bytes);
}

TEST_F(FolderWindows, AnUnreadableListIsReplacedOnlyByAChangedListAndOnlyAfterAsking) {
    const QByteArray unreadable = "\"@@TABLEDEF START@@\"\r\n\"List=Bogus,30\"\r\n\"x\",\r\n";
    QFile file(listFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unreadable);
    file.close();

    messages.answer(core::Answer::Ok);
    // The read error is shown once as a critical message naming the file and the reader's error,
    // answered with Ok.
    saveWindow.show();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text,
              "앗! 폴더명칭 목록 파일을 읽을 수 없습니다..!\n\r" + listFile() +
                  "\n\r알 수 없는 필드 형식(Bogus)이 들어 있습니다. (\"List=Bogus,30\")");
    EXPECT_EQ(messages.asked[0].icon, core::Icon::Critical);

    // Opened and closed without a change: nothing asked, nothing written.
    list.show();
    list.Button4Click();
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(readAll(listFile()), unreadable);

    // A change is written only when the user agrees to replace the file.
    list.show();
    list.Button1Click();
    typeIntoEditor("보고서");
    messages.answer(core::Answer::No);
    // No leaves the file as it was while the added row stays in the table, so the next close asks
    // again.
    list.Button4Click();
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[1].text, output::FolderTable::kReplaceUnreadableQuestion);
    EXPECT_EQ(messages.asked[1].buttons, core::Buttons::YesNo);
    EXPECT_EQ(readAll(listFile()), unreadable);

    list.show();
    messages.answer(core::Answer::Yes);
    list.Button4Click();
    EXPECT_EQ(messages.asked.size(), 3);
    // Yes replaces the unreadable file with the rows now in the table.
    EXPECT_EQ(readAll(listFile()), FolderListFile::format({"보고서"}));
}

TEST_F(FolderWindows, FullDiskKeepsTheOldListAndSaysSoInKorean) {
    const QByteArray old = FolderListFile::format({"보고서", "회의록"});
    QFile file(listFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    saveWindow.show();
    list.show();
    list.Button1Click();
    typeIntoEditor("새 이름");
    messages.answer(core::Answer::Ok);
    {
        // While full exists, writes fail for lack of disk space, as the expected message shows;
        // the old file must survive the failed write.
        FullDisk full;
        list.Button4Click();
    }
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, "앗! 폴더명칭 목록을 저장할 수 없습니다..!\n\r" + listFile() +
                                          "\n\r디스크에 쓸 수 없습니다 (디스크 공간이 부족합니다)");
    EXPECT_EQ(readAll(listFile()), old);
}

// The drop-down shares the list's rows; editing the list must not change the name the user chose.
TEST_F(FolderWindows, EditingTheListLeavesTheChosenFolderNameAlone) {
    ASSERT_TRUE(FolderListFile::write(listFile(), {"보고서", "회의록"}).isEmpty());
    saveWindow.show();
    saveWindow.FolderName->setCurrentIndex(0);
    saveWindow.FolderNameCloseUp();
    ASSERT_EQ(saveWindow.FolderName->currentText(), "보고서");

    // Rename the chosen row, add one, delete the first: the window's name stays.
    QTimer::singleShot(0, &list, [&] {
        list.DBGrid1->setCurrentIndex(table.index(0, 0));
        list.DBGrid1->edit(table.index(0, 0));
        typeIntoEditor("바뀐 이름");
        list.Button1Click();
        typeIntoEditor("추가");
        // Adding again stored the rename, so deleting row 0 removes the renamed row and leaves the
        // other two.
        list.DBGrid1->setCurrentIndex(table.index(0, 0));
        messages.answer(core::Answer::Yes);
        list.Button2Click();
        list.Button4Click();
    });
    saveWindow.Button2Click();
    EXPECT_EQ(table.stringList(), QStringList({"회의록", "추가"}));
    EXPECT_EQ(saveWindow.FolderName->currentText(), "보고서");
    // The batch folder joins the application folder, the kept name and the time field's text.
    EXPECT_EQ(saveWindow.BatchFolder(), appDir.path() + "/보고서/" + saveWindow.TimeEdit->text());

    // A typed name survives the list window too, even one the list never held.
    saveWindow.FolderName->setEditText("손으로 쓴 이름");
    QTimer::singleShot(0, &list, [&] {
        list.DBGrid1->setCurrentIndex(table.index(1, 0));
        messages.answer(core::Answer::Yes);
        list.Button2Click();
        list.Button4Click();
    });
    saveWindow.Button2Click();
    EXPECT_EQ(saveWindow.FolderName->currentText(), "손으로 쓴 이름");
}

TEST_F(FolderWindows, NavigatorMovesTheCurrentRow) {
    QStringList names;
    for (int i = 0; i < 25; ++i)
        names << QString::number(i);
    table.setStringList(names);
    list.show();
    using N = output::RecordNavigator;
    const struct {
        N::Button button;
        int row;
    } steps[] = {{N::Next, 1},     {N::TenOn, 11}, {N::TenOn, 21},  {N::TenOn, 24}, {N::Back, 23},
                 {N::TenBack, 13}, {N::First, 0},  {N::TenBack, 0}, {N::Last, 24}};
    // Next and Back move one row, TenOn and TenBack ten, stopping at the ends: from 21 TenOn stops
    // at 24, and from 0 TenBack stays at 0.
    for (const auto& step : steps) {
        list.DBNavigator1->click(step.button);
        EXPECT_EQ(list.DBGrid1->currentIndex().row(), step.row) << step.button;
    }
    // On the last row Next is disabled while First stays usable.
    EXPECT_FALSE(list.DBNavigator1->button(N::Next)->isEnabled());
    EXPECT_TRUE(list.DBNavigator1->button(N::First)->isEnabled());
}

} // namespace
