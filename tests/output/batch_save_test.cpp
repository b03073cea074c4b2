/*
 * Drives the batch save window and runBatchSave over pages from OutputFixture, with scripted
 * messages that record what is asked and return queued answers. The window builds a target folder
 * from the application directory, the chosen folder name and a stamp from the fixed clock. It then
 * writes each page due for saving as a numbered JPEG and closes it. The tests check order and
 * numbering, what stays open after a failure, the folder-name checks, the folder list file and
 * Folder.ini. A FullDisk scope makes writes fail, to show that no empty files remain.
 */
#include "FullDisk.h"
#include "OutputFixture.h"
#include "core/IniFile.h"
#include "output/BatchSave.h"
#include "output/FolderListFile.h"
#include "output/FolderTable.h"
#include "output/TF_FileSave.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using output::TF_FileSave;

namespace {

// The message expected for every rejected folder name in the name-check test.
const QString kForbidden =
    QStringLiteral("앗! 기본 폴더명에 잘못된 문자가 들어가 있습니다.\n\r한글 또는 영문만 입력해야 합니다..!");
// The stamp the constructor's fixed clock gives, with dashes where the time would have colons.
const QString kStamp = QStringLiteral("2025-05-02 AM 09-30-05");

struct BatchSave : OutputFixture {
    ScriptedMessages messages;
    TF_FileSave dialog{commands, &window};
    QStringList opened;

    BatchSave() {
        // Overrides the fixture's clock, so every folder path here ends in kStamp.
        commands.now = [] { return QDateTime(QDate(2025, 5, 2), QTime(9, 30, 5)); };
        // Records each request to open a folder instead of opening one, and reports success.
        dialog.openFolder = [this](const QString& folder) {
            opened << folder;
            return true;
        };
    }
    // A dialog still showing is closed before the window and pages it refers to go away.
    ~BatchSave() override {
        if (dialog.isVisible()) dialog.close();
    }
    void openWith(const QString& folderName) {
        dialog.show();
        // Setting the edit text alone leaves the path as it was. FolderNameCloseUp, the step a
        // drop-down choice triggers, fills in the stamp and the target path.
        dialog.FolderName->setEditText(folderName);
        dialog.FolderNameCloseUp();
    }
    QStringList filesIn(const QString& folder) const {
        // Hidden files are listed too, so a leftover temporary file would show up.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(BatchSave, WritesMarkedPagesInOrderAndClosesThemAll) {
    addCaptured(solid(Qt::red));
    // The unmarked JPEG page is skipped, so the two captures become 0001 and 0002. Progress still
    // counts all three closed pages, so its maximum is 3.
    addFromJpeg(jpegOf(solid(Qt::green)));
    addCaptured(solid(Qt::blue));
    openWith(QStringLiteral("보고서"));
    const QString folder = appDir.path() + "/보고서/" + kStamp;
    EXPECT_EQ(dialog.TimeEdit->text(), kStamp);
    EXPECT_EQ(dialog.GrPyosi->text(), folder);

    dialog.Button1Click();
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(filesIn(folder), QStringList({"0001.jpg", "0002.jpg"}));
    EXPECT_LE(colourError(QImage(folder + "/0001.jpg"), Qt::red), 4);
    EXPECT_LE(colourError(QImage(folder + "/0002.jpg"), Qt::blue), 4);
    EXPECT_EQ(pages.pageCount(), 0);
    EXPECT_EQ(commands.SaveCounter, 2);
    EXPECT_EQ(dialog.Label1->text(), TF_FileSave::kCompleted);
    EXPECT_EQ(dialog.Progress1->value(), dialog.Progress1->maximum());
    EXPECT_EQ(dialog.Progress1->maximum(), 3);
    EXPECT_FALSE(saveAction->isEnabled());
    for (int i = 0; i < workspace::StatusPanels::PanelCount; ++i)
        EXPECT_EQ(status->panelText(i), "");

    // The stamp stays while the window is open, so a second run finds its folder.
    addCaptured(solid(Qt::red));
    messages.answer(core::Answer::Ok);
    // The folder already exists from the first run, so the second run is refused with one message
    // and its page stays open.
    dialog.Button1Click();
    EXPECT_EQ(messages.texts(), QStringList{"앗! 이미 폴더가 존재합니다..!"});
    EXPECT_EQ(pages.pageCount(), 1);
}

TEST_F(BatchSave, ManyPagesKeepTheirNumbersAcrossBothCores) {
    QList<QColor> written;
    // Pages 3, 8, 13, 18 and 23 are unmarked JPEGs. Those 5 of 24 are skipped and 19 files are
    // written in page order, while the progress callback reports every closed page, 1 to 24.
    for (int i = 0; i < 24; ++i) {
        const QColor colour = QColor::fromHsv(i * 15, 255, 230);
        if (i % 5 == 3) {
            addFromJpeg(jpegOf(solid(colour)));
        } else {
            addCaptured(solid(colour, 320, 200));
            written << colour;
        }
    }
    QList<int> progress;
    // Runs without the window and writes straight into the application directory, passed with its
    // trailing slash as the folder prefix.
    const output::BatchRun run =
        output::runBatchSave(commands, appDir.path() + "/", [&](int closed) { progress << closed; });
    EXPECT_TRUE(run.completed());
    EXPECT_EQ(run.written, written.size());
    EXPECT_EQ(pages.pageCount(), 0);
    ASSERT_EQ(progress.size(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(progress[i], i + 1);
    for (int n = 0; n < written.size(); ++n)
        EXPECT_LE(
            colourError(QImage(output::SaveCommands::numberedName(appDir.path() + "/", n + 1)), written[n]),
            6)
            << n + 1;
}

TEST_F(BatchSave, MarkedJpegPageIsWrittenUnchanged) {
    const QByteArray original = jpegOf(solid(Qt::yellow));
    // AskToSave 1 makes the JPEG page one to save, and its original bytes must come out unchanged,
    // with no re-encoding.
    addFromJpeg(original)->image()->AskToSave = 1; // saved or cancelled once since it was opened
    output::runBatchSave(commands, appDir.path() + "/");
    EXPECT_EQ(readAll(appDir.file("0001.jpg")), original);
}

TEST_F(BatchSave, FailedFileStopsTheRunWithLaterPagesOpenAndNoStrayFiles) {
    for (const QColor c : {Qt::red, Qt::green, Qt::blue, Qt::cyan})
        addCaptured(solid(c, 400, 300));
    // A directory with the second file's name makes that write fail.
    QDir(appDir.path()).mkpath("0002.jpg"); // nothing can be written there
    const output::BatchRun run = output::runBatchSave(commands, appDir.path() + "/");
    EXPECT_FALSE(run.completed());
    EXPECT_EQ(run.failedFile, appDir.file("0002.jpg"));
    // Only the first page was written and closed. The failed page and those after it stay open.
    EXPECT_EQ(run.closed, 1);
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(filesIn(appDir.path()), QStringList({"0001.jpg"}));
    EXPECT_LE(colourError(QImage(appDir.file("0001.jpg")), Qt::red), 4);
    // The pages left open are the unwritten ones, still marked under their old names.
    EXPECT_EQ(captions(), QStringList({"Image1", "Image2", "Image3"}));
    // The first page still open is the one whose write failed, and it is still marked.
    EXPECT_EQ(pages.page(0)->image()->AskToSave, 1);
}

TEST_F(BatchSave, FullDiskReportsTheFileAndKeepsEveryPageWithNoEmptyJpegs) {
    for (const QColor c : {Qt::red, Qt::green, Qt::blue})
        addCaptured(solid(c, 8, 8)); // small enough to sit in any write buffer
    openWith("a");
    messages.answer(core::Answer::Ok);
    {
        // While full is in scope, writes fail. An 8×8 JPEG fits in a write buffer, so the failure
        // only shows when the file is finished, and the check below finds no file left behind.
        FullDisk full;
        dialog.Button1Click();
    }
    const QString folder = appDir.path() + "/a/" + kStamp;
    EXPECT_EQ(messages.texts(),
              QStringList{"앗! 이미지 파일을 저장할 수 없습니다..!\n\r" + folder + "/0001.jpg"});
    EXPECT_EQ(dialog.Label1->text(), TF_FileSave::kInstruction);
    // No page was closed, so all three keep their captions.
    EXPECT_EQ(captions(), QStringList({"Image0", "Image1", "Image2"}));
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(BatchSave, EmptyPageStopsTheRunAndNamesTheFile) {
    addCaptured(solid(Qt::red));
    pages.NewImagePage();
    // An empty image as the second page. The run writes 0001, stops at 0002 and names it in the
    // message, and leaves the save action enabled for the two pages still open.
    pages.FillImagePage(QImage(), 2); // a capture left without confirmation
    addCaptured(solid(Qt::blue));
    openWith("a");
    messages.answer(core::Answer::Ok);
    dialog.Button1Click();
    const QString folder = appDir.path() + "/a/" + kStamp;
    EXPECT_EQ(messages.texts(),
              QStringList{"앗! 이미지 파일을 저장할 수 없습니다..!\n\r" + folder + "/0002.jpg"});
    EXPECT_EQ(filesIn(folder), QStringList({"0001.jpg"}));
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_TRUE(saveAction->isEnabled());
    EXPECT_EQ(dialog.Label1->text(), TF_FileSave::kInstruction);
}

TEST_F(BatchSave, FolderNameChecksComeInTheirOrderAndWriteNothing) {
    addCaptured(solid(Qt::red));
    QDir(appDir.path()).mkpath("inside");
    QTemporaryDir outside;
    // away is a symbolic link from the application directory to a folder outside it. Its name is
    // refused like the forbidden characters, so nothing is written through it.
    QFile::link(outside.path(), appDir.file("away"));
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {"a/b", kForbidden},        {"c:x", kForbidden},
        {"semi;colon", kForbidden}, {"\\", kForbidden},
        {"*", kForbidden},          {"?", kForbidden},
        {"\"", kForbidden},         {"<", kForbidden},
        {">", kForbidden},          {"|", kForbidden},
        {".", kForbidden},          {"..", kForbidden},
        {"away", kForbidden},       {"", "앗! 기본 폴더명을 선택하세요..!"},
    };
    // Each name gets one queued Ok, and the last message asked must be the one expected for that
    // name.
    openWith("");
    for (const Case& c : cases) {
        messages.answer(core::Answer::Ok);
        dialog.FolderName->setEditText(c.name);
        dialog.Button1Click();
        EXPECT_EQ(messages.asked.last().text, c.message) << c.name.toStdString();
    }
    // Exactly one message per case: each attempt stopped at its first failing check.
    EXPECT_EQ(messages.asked.size(), qsizetype(std::size(cases)));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // No new entry appeared; only the two made above remain.
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"away", "inside"}));
    EXPECT_EQ(pages.pageCount(), 1);

    // Names that merely look odd are fine.
    for (const char* name : {"inside", "...", "보고서 (1)"})
        EXPECT_TRUE(TF_FileSave::folderNameProblem(QString::fromUtf8(name)).isEmpty()) << name;
}

TEST_F(BatchSave, UnreadableListLeavesTheWindowUnprepared) {
    // A header declaring an unknown field type makes the list unreadable.
    QFile list(appDir.file("FolderList.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("\"@@TABLEDEF START@@\"\r\n\"List=Bogus,30\"\r\n");
    list.close();
    addCaptured(solid(Qt::red));
    messages.answer(core::Answer::Ok);
    openWith("name");
    EXPECT_EQ(messages.asked.last().text,
              "앗! 폴더명칭 목록 파일을 읽을 수 없습니다..!\n\r" + appDir.file("FolderList.txt") +
                  "\n\r알 수 없는 필드 형식(Bogus)이 들어 있습니다. (\"List=Bogus,30\")");
    EXPECT_EQ(messages.asked.last().icon, core::Icon::Critical);
    // After the read error the stamp stays empty, so saving is refused with the missing-subfolder
    // message and the page stays open.
    EXPECT_TRUE(dialog.TimeEdit->text().isEmpty());
    messages.answer(core::Answer::Ok);
    dialog.Button1Click();
    EXPECT_EQ(messages.asked.last().text, "앗! 서브 폴더명이 없습니다..!");
    EXPECT_EQ(pages.pageCount(), 1);
}

TEST_F(BatchSave, FolderNameIsRememberedAndTheListFillsTheDropDown) {
    // FolderListFile::write returns an empty text when it succeeds.
    ASSERT_TRUE(output::FolderListFile::write(appDir.file("FolderList.txt"), {"회의록", "보고서"}).isEmpty());
    // Folder.ini holds the last used name, preselected when the window shows.
    core::IniFile(appDir.file("Folder.ini")).WriteString("Config", "Folder", "보고서");
    dialog.show();
    EXPECT_EQ(dialog.FolderName->currentText(), "보고서");
    EXPECT_EQ(dialog.FolderName->count(), 2);
    EXPECT_EQ(dialog.FolderName->itemText(0), "회의록");

    // Typing leaves the path alone; a choice in the drop-down refreshes it.
    dialog.FolderName->setEditText("typed");
    EXPECT_EQ(dialog.GrPyosi->text(), appDir.path() + "/보고서/" + kStamp);
    dialog.FolderName->setCurrentIndex(0);
    dialog.FolderNameCloseUp();
    EXPECT_EQ(dialog.GrPyosi->text(), appDir.path() + "/회의록/" + kStamp);

    dialog.FolderName->setEditText("typed");
    // Button4 closes the window, stores the typed name in Folder.ini and leaves the folder table
    // empty.
    dialog.Button4Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(core::IniFile(appDir.file("Folder.ini")).ReadString("Config", "Folder", ""), "typed");
    EXPECT_EQ(dialog.TbFolder()->rowCount(), 0);
}

TEST_F(BatchSave, FolderIniKeepsItsOldBytesWhenTheDiskIsFull) {
    const QByteArray old = "[Config]\r\nFolder=old\r\n";
    QFile ini(appDir.file("Folder.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(old);
    ini.close();
    dialog.show();
    dialog.FolderName->setEditText("new");
    {
        // Saving Folder.ini fails while the disk is full, and the old file must still be there
        // byte for byte afterwards.
        FullDisk full;
        dialog.Button4Click();
    }
    EXPECT_EQ(readAll(appDir.file("Folder.ini")), old);
}

// Folder names outside code page 949 reach Folder.ini and the batch folder intact.
TEST_F(BatchSave, AFolderNameOutsideCodePage949IsKeptExactly) {
    addCaptured(solid(Qt::red));
    openWith("café");
    dialog.Button1Click();
    EXPECT_EQ(filesIn(appDir.path() + "/café/" + kStamp), QStringList({"0001.jpg"}));
    dialog.Button4Click();
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends, so a name outside code
    // page 949 is stored exactly.
    EXPECT_EQ(readAll(appDir.file("Folder.ini")), "\xEF\xBB\xBF[Config]\r\nFolder=café\r\n");
    dialog.show();
    EXPECT_EQ(dialog.FolderName->currentText(), "café");
}

TEST_F(BatchSave, ExplorerOpensTheBatchTheNamedFolderOrAppDir) {
    openWith("named");
    // Button3 opens the most specific folder that exists. That is first the application directory,
    // because named does not exist yet, then named once it is created, then the batch folder after
    // a save.
    dialog.Button3Click();
    QDir(appDir.path()).mkpath("named");
    dialog.Button3Click();
    addCaptured(solid(Qt::red));
    dialog.Button1Click();
    dialog.Button3Click();
    EXPECT_EQ(opened, QStringList({appDir.path(), appDir.file("named"), appDir.path() + "/named/" + kStamp}));
}

} // namespace
