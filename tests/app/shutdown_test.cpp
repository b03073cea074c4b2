// The ends of the program: close prompts, the exit save into CapForm.ini and the option table, "바로 종료",
// and another running copy holding the database.
#include "FullDisk.h"
#include "OtherCopy.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/SiteAddresses.h"
#include "app/TFormMain.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "data/Database.h"
#include "data/AddressTables.h"
#include "data/LogicTable.h"
#include "messaging/addressbook/TAddressBook.h"
#include "platform/Cp949.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using app::TFormMain;

namespace {

// A file that cannot be opened reads as an empty byte array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites the file. A failed open ends only this helper through the ASSERT.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes both flags through a separate connection and closes it, so the window opens the database
// afresh when it starts.
void storeFlags(const QString& check1, const QString& check2) {
    data::Database db(data::Database::defaultPath());
    ASSERT_TRUE(db.open().ok());
    ASSERT_TRUE(data::LogicTable::write(db, check1, check2).ok());
    db.close();
}

// Reads both flags back through a separate connection, after the window has finished with the
// database.
data::LogicFlags storedFlags() {
    data::Database db(data::Database::defaultPath());
    EXPECT_TRUE(db.open().ok());
    const auto flags = data::LogicTable::read(db);
    db.close();
    return flags.value;
}

// The window is only built by start(), so a test can prepare files or the database first. appDir
// is declared first, so it outlives the window.
struct Ending : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<TFormMain> form;

    void start() {
        form = std::make_unique<TFormMain>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // A page as a capture leaves it: filled and marked for the save question.
    void addMarkedPage(int askToSave = 1) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        form->pages().NewImagePage();
        form->pages().FillImagePage(img, 0);
        form->pages().ActivePageImage()->AskToSave = askToSave;
    }
    QString ini() const { return appDir.file("CapForm.ini"); }
};

} // namespace

TEST_F(Ending, ClosingWritesEveryMainWindowKey) {
    start();
    form->GrName1->setText("gimp");
    form->GrGyungro2->setText("/usr/bin/display");
    // close() returns whether the close was accepted.
    EXPECT_TRUE(form->close());
    const core::IniFile file(ini());
    EXPECT_EQ(file.ReadString("Config", "GrpName1", "?"), "gimp");
    // The "?" default tells a missing key from an empty one: GrpName2 must be written, and written
    // empty.
    EXPECT_EQ(file.ReadString("Config", "GrpName2", "?"), "");
    EXPECT_EQ(file.ReadString("Config", "GrGyungro1", "?"), "");
    EXPECT_EQ(file.ReadString("Config", "GrGyungro2", "?"), "/usr/bin/display");
    // Garo and Sero hold the window's width and height; the restart below shows 900 and 600 giving
    // a 900×600 window.
    EXPECT_EQ(file.ReadString("Config", "Garo", "?"), "845");
    EXPECT_EQ(file.ReadString("Config", "Sero", "?"), "653");
    EXPECT_EQ(storedFlags().check1, "False");
}

TEST_F(Ending, KoreanNamesRoundTripInCodePage949AndForeignLinesStay) {
    writeFile(
        ini(),
        "; written by hand\r\n[Other]\r\nKeep=1\r\n\r\n[Config]\r\nGaro=900\r\nSero=600\r\nUnknown=x\r\n");
    start();
    form->GrName2->setText("그림판 ★");
    EXPECT_TRUE(form->close());
    const QByteArray bytes = readAll(ini());
    // The hand-written comment, the foreign section and the unknown key must survive byte for
    // byte, CRLF endings included.
    EXPECT_TRUE(bytes.startsWith("; written by hand\r\n[Other]\r\nKeep=1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Unknown=x\r\n"));
    EXPECT_TRUE(bytes.contains("GrpName2=" + platform::cp949::encode("그림판 ★")));
    EXPECT_TRUE(bytes.contains("Garo=900"));

    // The window is destroyed and built again, so the name and the size are read back from the
    // file just written.
    form.reset();
    start();
    EXPECT_EQ(form->GrName2->text(), "그림판 ★");
    EXPECT_EQ(form->size(), QSize(900, 600));
}

TEST_F(Ending, OnlyTheExactTextTrueTicksAnOption) {
    struct Case {
        const char* stored;
        bool ticked;
    };
    // Each case stores the text into both flags before the window starts, and destroys the window
    // after checking.
    for (const Case c : {Case{"True", true}, Case{"true", false}, Case{"1", false}, Case{"False", false}}) {
        storeFlags(c.stored, c.stored);
        start();
        EXPECT_EQ(form->CheckText1->isChecked(), c.ticked) << c.stored;
        EXPECT_EQ(form->CheckWeb1->isChecked(), c.ticked) << c.stored;
        form.reset();
    }
}

TEST_F(Ending, ADatabaseOfAnotherProgramIsReportedAndLeftAlone) {
    QDir(appDir.path()).mkpath("Data");
    writeFile(data::Database::defaultPath(), "this is not a database");
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    start();
    // Exactly one critical box comes up at start. The file is unchanged both then and after the
    // close.
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].icon, core::Icon::Critical);
    EXPECT_EQ(readAll(data::Database::defaultPath()), "this is not a database");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(readAll(data::Database::defaultPath()), "this is not a database");
}

TEST_F(Ending, ClosePromptsGoBackwardsFromTheActivePageAndCancelStops) {
    start();
    addMarkedPage();
    addMarkedPage();
    addMarkedPage(); // Image2 is active
    ScriptedMessages messages;
    messages.answer(core::Answer::No);
    messages.answer(core::Answer::Cancel);
    // No drops Image2; Cancel on Image1 stops the close, so two pages remain and no settings file
    // is written.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Image2 을(를) 저장하시겠습니까?", "Image1 을(를) 저장하시겠습니까?"}));
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNoCancel);
    EXPECT_EQ(messages.asked[0].icon, core::Icon::Question);
    ASSERT_EQ(form->pages().pageCount(), 2);
    EXPECT_EQ(form->PageControl1->tabText(0), "Image0");
    EXPECT_EQ(form->PageControl1->tabText(1), "Image1");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(ini())) << "a cancelled close saves nothing";
}

TEST_F(Ending, VisitingContinuesFromTheLastPageAfterTheFirst) {
    start();
    addMarkedPage();
    addMarkedPage();
    addMarkedPage(0); // opened from a file: never asked about
    // With Image0 active, the visit goes Image0, then the last page Image2, which is skipped
    // because its flag is 0, then Image1. All three pages are closed.
    form->PageControl1->setCurrentIndex(0);
    ScriptedMessages messages;
    messages.answer(core::Answer::No);
    messages.answer(core::Answer::No);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Image0 을(를) 저장하시겠습니까?", "Image1 을(를) 저장하시겠습니까?"}));
    EXPECT_EQ(form->pages().pageCount(), 0);
}

TEST_F(Ending, YesSavesThePageForRealAndACancelledSaveDialogStillClosesIt) {
    start();
    addMarkedPage();
    addMarkedPage();
    addMarkedPage(); // Image2 is active
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    messages.answer(core::Answer::Yes);
    files.answer(appDir.file("saved.jpg"));
    // The order of answers: Yes on Image2 saves it to saved.jpg, Yes on Image1 meets a cancelled
    // dialog, and Cancel on Image0 stops the close.
    messages.answer(core::Answer::Yes);
    files.answer(std::nullopt); // the user cancels the save dialog
    messages.answer(core::Answer::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Image2 을(를) 저장하시겠습니까?", "Image1 을(를) 저장하시겠습니까?",
                           "Image0 을(를) 저장하시겠습니까?"}));
    EXPECT_EQ(files.asked.size(), 2);
    // FF D8 FF is how a JPEG file begins, so the page was really written.
    EXPECT_TRUE(readAll(appDir.file("saved.jpg")).startsWith("\xFF\xD8\xFF"));
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_EQ(form->PageControl1->tabText(0), "Image0");
}

// A small picture fits in any write buffer: its failure shows only when the data is flushed.
TEST_F(Ending, ASaveThatFailsKeepsThePageAndStopsTheClose) {
    // The old file's 500 bytes must be intact after the failed save, so the failure does not
    // truncate it.
    const QByteArray old(500, 'o');
    writeFile(appDir.file("saved.jpg"), old);
    start();
    addMarkedPage();
    addMarkedPage(); // Image1 is active
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    messages.answer(core::Answer::Yes);
    files.answer(appDir.file("saved.jpg"));
    messages.answer(core::Answer::Ok);
    // The window must be active for F11 to reach it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    {
        // The disk stays full only until the end of this block.
        FullDisk full;
        QTest::keyClick(form->windowHandle(), Qt::Key_F11); // "작업종료"
    }
    // After the failed save an error box is answered Ok. Image1 stays open and active, and the
    // close stops there.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Image1 을(를) 저장하시겠습니까?", "앗! 저장할 이미지가 없습니다..!"}));
    EXPECT_EQ(readAll(appDir.file("saved.jpg")), old);
    EXPECT_EQ(form->pages().pageCount(), 2);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(ini())) << "a stopped close saves no settings";

    // With room on the disk the same answers save the page and the close goes on.
    messages.answer(core::Answer::Yes);
    files.answer(appDir.file("saved.jpg"));
    messages.answer(core::Answer::No);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(readAll(appDir.file("saved.jpg")).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(form->pages().pageCount(), 0);
}

// An exit on a full disk cannot store the new values, but it must not cost the old ones.
TEST_F(Ending, AnExitOnAFullDiskLeavesEverySettingsFileAsItWas) {
    const QByteArray capForm = "[Config]\r\nGrpName1=old\r\nGaro=900\r\nSero=600\r\n";
    const QByteArray own = "[Default]\r\nFolder=/old\r\nSite=\r\n";
    writeFile(ini(), capForm);
    writeFile(app::SiteAddresses::settingsFile(), own);
    start();
    form->GrName1->setText("new");
    {
        FullDisk full;
        EXPECT_TRUE(form->close());
        // The window is destroyed while the disk is still full, so its teardown writes under the
        // same conditions.
        form.reset();
    }
    EXPECT_EQ(readAll(ini()), capForm);
    EXPECT_EQ(readAll(app::SiteAddresses::settingsFile()), own);
}

// Paths and names outside code page 949 are stored exactly (UTF-8 behind a byte-order mark) and read
// back; Korean-only files stay in code page 949.
TEST_F(Ending, PathsOutsideCodePage949SurviveTheExitAndTheNextStart) {
    QDir(appDir.path()).mkpath("josé");
    const QString home = appDir.file("josé");
    // Moving the application directory puts CapForm.ini under the "josé" folder.
    core::AppPaths::setAppDir(home);
    start();
    form->GrName1->setText("그림판");
    form->GrGyungro1->setText(home + "/bin/café");
    EXPECT_TRUE(form->close());
    form.reset();
    const QByteArray capForm = readAll(home + "/CapForm.ini");
    // EF BB BF is the UTF-8 byte-order mark. The absence of '?' shows that no character was
    // replaced.
    EXPECT_TRUE(capForm.startsWith("\xEF\xBB\xBF")) << capForm.toStdString();
    EXPECT_FALSE(capForm.contains('?'));
    EXPECT_TRUE(readAll(app::SiteAddresses::settingsFile()).contains("Folder=" + home.toUtf8() + "\r\n"));

    start();
    EXPECT_EQ(form->GrName1->text(), "그림판");
    EXPECT_EQ(form->GrGyungro1->text(), home + "/bin/café");
    // With only Korean left in the paths, the next write drops the mark and goes back to code page
    // 949.
    form->GrGyungro1->setText("/usr/bin/그림");
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(readAll(home + "/CapForm.ini").startsWith("\xEF\xBB\xBF")) << "back to code page 949";
}

TEST_F(Ending, ClosingInMiniModeStoresTheMiniHeight) {
    start();
    // Sp19Click switches to mini mode directly; the stored Sero must then be the mini height.
    form->Sp19Click();
    const int mini = form->height();
    ASSERT_LT(mini, 200);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(core::IniFile(ini()).ReadString("Config", "Sero", "?"), QString::number(mini));
}

TEST_F(Ending, QuitAtOnceAsksOnceSavesSettingsAndNoPage) {
    start();
    addMarkedPage();
    form->CheckWeb1->setChecked(true);
    ScriptedMessages messages;
    messages.answer(core::Answer::No);
    form->Sp10Click();
    // The No answer leaves the program running and writes no settings file.
    EXPECT_FALSE(QFile::exists(ini())) << "No changes nothing";
    messages.answer(core::Answer::Yes);
    form->Sp10Click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"무조건 바로 종료하시겠습니까?", "무조건 바로 종료하시겠습니까?"}));
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNo);
    EXPECT_TRUE(QFile::exists(ini()));
    // CheckWeb1 is stored as the second flag, written as the exact text "True".
    EXPECT_EQ(storedFlags().check2, "True");
    EXPECT_TRUE(form->close()) << "the window then closes without asking about the page";
    EXPECT_EQ(messages.asked.size(), 2);
}

#ifdef DATA_EDIT_HOLDER
// Built only when DATA_EDIT_HOLDER names the helper program that OtherCopyEditing starts. The
// helper keeps an edit open on the same database.
TEST_F(Ending, AnotherCopyHoldingTheDatabaseGetsTheInUseMessageAndNothingIsLost) {
    storeFlags("False", "False");
    start();
    OtherCopyEditing other;
    ASSERT_TRUE(other.start(QStringLiteral(DATA_EDIT_HOLDER), data::Database::defaultPath()));

    // Changing the option forces the close to write the flags, which the other copy's open edit
    // refuses.
    form->CheckText1->setChecked(true);
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    EXPECT_TRUE(form->close());
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(
        messages.asked[0].text,
        "앗! 다른 곳에서 사용중입니다..!\n\r휴대폰 MMS 작업시에는 Pixora를 2개 이상 실행하면 안됩니다.");
    EXPECT_TRUE(QFile::exists(ini())) << "the settings file comes before the table";

    // post() finishes the other copy's edit. The first flag still reads "False", so the refused
    // write left nothing behind.
    EXPECT_TRUE(other.post()) << "the other copy's edit is posted intact";
    EXPECT_EQ(storedFlags().check1, "False") << "the refused write left no trace";
}

// Address rows the database refuses at the close: the user is asked, and "아니오" keeps the program
// and the rows; once they can be stored the close stores them.
TEST_F(Ending, AddressRowsThatCannotBeStoredAreNotLostWithoutAsking) {
    start();
    form->PageControlM->setCurrentIndex(2);
    messaging::addressbook::TAddressBook* book = form->addressBook;
    book->Button11Click();
    ASSERT_TRUE(book->insertRow());
    // 41 characters is too wide for the name column. Button13Click's refusal is the first box,
    // answered Ok.
    book->model()->setData(book->model()->index(0, 1), QString(41, QLatin1Char('x'))); // too wide
    book->model()->setData(book->model()->index(0, 2), QStringLiteral("010-1234-0000"));
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    book->Button13Click();
    OtherCopyEditing other;
    ASSERT_TRUE(other.start(QStringLiteral(DATA_EDIT_HOLDER), data::Database::defaultPath()));

    messages.answer(core::Answer::Ok); // the in-use box
    messages.answer(core::Answer::No);
    EXPECT_FALSE(form->close());
    // The three boxes are Button13's refusal, the in-use box and the unsaved-rows question. No
    // keeps the window open with the row still in the model.
    ASSERT_EQ(messages.asked.size(), 3);
    EXPECT_TRUE(messages.asked[2].text.startsWith(QStringLiteral("앗! 주소록에 저장하지 못한 자료가 있습니다..!")));
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(book->model()->rowCount(), 1);

    ASSERT_TRUE(other.post());
    book->model()->setData(book->model()->index(0, 1), QStringLiteral("고친 이름"));
    // With the other copy's edit posted and the name shortened, the close stores the row without
    // asking again. "다른 곳" is the row written by the other copy.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages.asked.size(), 3);
    data::Database db(data::Database::defaultPath());
    ASSERT_TRUE(db.open().ok());
    QStringList names;
    for (const auto& row : data::MemberTable::list(db).value)
        names << row.name;
    EXPECT_EQ(names, (QStringList{"고친 이름", "다른 곳"}));
}
#endif
