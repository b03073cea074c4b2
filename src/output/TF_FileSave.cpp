/*
 * Builds the batch-save dialog and starts a batch run. The target folder is AppDir, then the
 * chosen folder name, then a date stamp from SaveCommands' clock, and GrPyosi shows it. FormShow
 * loads the folder-name list into the shared FolderTable and restores the last name from
 * Folder.ini. Button1Click checks the name, creates a new folder and passes it to runBatchSave
 * with a progress callback. FormClose, run from done() while the dialog is visible, writes the
 * name back and empties the table. The item window edits the same table that the drop-down uses as
 * its model.
 */
#include "output/TF_FileSave.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"
#include "core/AppPaths.h"
#include "core/DateStamp.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "output/BatchSave.h"
#include "output/DialogLook.h"
#include "output/FolderTable.h"
#include "output/SaveCommands.h"
#include "output/TF_FileSaveItem.h"
#include "platform/Shell.h"
#include "workspace/ImageWorkspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace output {

const QString TF_FileSave::kInstruction =
    QStringLiteral("일괄저장 실행 버튼을 누르면 선택된 경로로 저장됩니다.");
const QString TF_FileSave::kCompleted =
    QStringLiteral("저장하였습니다. 윈도우탐색기 실행을 눌러 확인하세요..!");

namespace {
const QString kForbidden =
    QStringLiteral("앗! 기본 폴더명에 잘못된 문자가 들어가 있습니다.\n\r한글 또는 영문만 입력해야 합니다..!");
const QString kNoFolderName = QStringLiteral("앗! 기본 폴더명을 선택하세요..!");
const QString kNoSubFolder = QStringLiteral("앗! 서브 폴더명이 없습니다..!");
const QString kFolderExists = QStringLiteral("앗! 이미 폴더가 존재합니다..!");
const QString kFolderNotMade = QStringLiteral("앗! 폴더를 만들 수 없습니다..!\n\r");
const QString kFileNotWritten = QStringLiteral("앗! 이미지 파일을 저장할 수 없습니다..!\n\r");
const QString kForbiddenCharacters = QStringLiteral("\\/:;*?\"<>|");

QString folderIni() {
    return core::AppPaths::path(QStringLiteral("Folder.ini"));
}

// True when AppDir/<name> is, or once made would be, a folder inside AppDir.
bool staysInsideAppDir(const QString& name) {
    // "." and ".." are refused before any lookup, because they would resolve to AppDir itself or
    // to its parent.
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    const QFileInfo target(core::AppPaths::path(name));
    // A name that does not exist yet, and is not a dangling link, is accepted; the folder made
    // later is created under AppDir.
    if (!target.exists() && !target.isSymLink()) return true;
    const QString appDir = QFileInfo(core::AppPaths::appDir()).canonicalFilePath();
    const QString resolved = target.canonicalFilePath();
    // Canonical paths resolve links, so a folder linked elsewhere fails the prefix test. Appending
    // '/' keeps a sibling such as /x/App2 from passing for /x/App. An empty canonical path on
    // either side also fails.
    return !resolved.isEmpty() && !appDir.isEmpty() && resolved.startsWith(appDir + QLatin1Char('/'));
}
} // namespace

TF_FileSave::TF_FileSave(SaveCommands& commands, QWidget* parent)
    : QDialog(parent)
    , commands_(commands)
    , table_(new FolderTable(this)) {
    setObjectName(QStringLiteral("F_FileSave"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(541, 178);
    setFont(QFont(QStringLiteral("굴림"), 9));
    openFolder = [](const QString& folder) { return platform::openDocument(folder); };

    KPanelMvGrad1 = addDraggingBackground(this);
    Panel1 = addTitleStrip(KPanelMvGrad1, 10, 8, 521, 22);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Label1 = new QLabel(kInstruction, Panel1);
    Label1->setGeometry(8, 0, 505, 22);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Edit2 = new QLabel(QStringLiteral("저장할 폴더선택"), KPanelMvGrad1);
    Edit2->setGeometry(14, 42, 96, 22);
    FolderName = new QComboBox(KPanelMvGrad1);
    FolderName->setObjectName(QStringLiteral("FolderName"));
    FolderName->setGeometry(112, 42, 200, 22);
    // Editable with NoInsert: a typed name is read through currentText() but never added to the
    // table model.
    FolderName->setEditable(true);
    FolderName->setInsertPolicy(QComboBox::NoInsert);
    FolderName->setMaxVisibleItems(20);
    // The list model is the FolderTable that the item window edits, so its changes appear here
    // without a reload.
    FolderName->setModel(table_);
    TimeEdit = new QLineEdit(KPanelMvGrad1);
    TimeEdit->setGeometry(318, 42, 213, 22);
    // Only FormShow fills this, with the date stamp; it is the last part of the batch path.
    TimeEdit->setReadOnly(true);

    Label3 = new QLabel(QStringLiteral("선택된 경로표시"), KPanelMvGrad1);
    Label3->setGeometry(14, 72, 96, 22);
    GrPyosi = new QLineEdit(KPanelMvGrad1);
    GrPyosi->setGeometry(112, 72, 419, 22);
    GrPyosi->setReadOnly(true);
    GrPyosi->setFrame(false);
    QPalette blue = GrPyosi->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    GrPyosi->setPalette(blue);

    Progress1 = new QProgressBar(KPanelMvGrad1);
    Progress1->setGeometry(14, 102, 517, 14);
    Progress1->setTextVisible(false);
    // Range 0..1 until a batch run sets it to 0..page count.
    Progress1->setRange(0, 1);
    Progress1->setValue(0);

    auto button = [this](QPushButton*& b, const char* caption, const char* hint, int x) {
        b = new QPushButton(QString::fromUtf8(caption), KPanelMvGrad1);
        b->setGeometry(x, 128, 124, 32);
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoDefault(false); // Enter in the name fields must not start a button's work
    };
    button(Button1, "일괄저장 실행", "위의 경로로 이미지 파일들 일괄 저장", 14);
    button(Button2, "폴더명칭 관리", "파일저장을 위한 폴더명칭 관리", 145);
    button(Button3, "윈도우탐색기 실행", "윈도우탐색기 실행하기", 276);
    button(Button4, "화면닫기", "화면 닫기", 407);
    connect(Button1, &QPushButton::clicked, this, &TF_FileSave::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_FileSave::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_FileSave::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_FileSave::Button4Click);
    connect(FolderName, &QComboBox::activated, this, &TF_FileSave::FolderNameCloseUp);

    itemWindow_ = new TF_FileSaveItem(table_, this);
}

TF_FileSave::~TF_FileSave() = default;

void TF_FileSave::showEvent(QShowEvent* event) {
    // FormShow runs on every show, so the stamp, name and shown path are refreshed each time the
    // dialog opens.
    centreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

QString TF_FileSave::targetPath() const {
    // Plain concatenation, with no check here: AppDir /app, name Cars and stamp S give
    // /app/Cars/S. The name is checked only when a batch starts.
    return core::AppPaths::appDir() + QLatin1Char('/') + FolderName->currentText() + QLatin1Char('/') +
           TimeEdit->text();
}

QString TF_FileSave::BatchFolder() const {
    return targetPath();
}

void TF_FileSave::FormShow() {
    Progress1->setValue(0);
    const QString list = core::AppPaths::path(QStringLiteral("FolderList.txt"));
    // A missing list file leaves the table as it is. A file that fails to load shows the error and
    // returns before the name, stamp and path are filled in.
    if (QFileInfo::exists(list)) {
        const QString error = table_->load(list);
        if (!error.isEmpty()) {
            core::showMessage(this, FolderTable::unreadableMessage(list, error), core::Icon::Critical);
            return;
        }
    }
    // The last folder name from the Config section of Folder.ini, or empty when none is stored.
    FolderName->setEditText(
        core::IniFile(folderIni()).ReadString(QStringLiteral("Config"), QStringLiteral("Folder"), QString()));
    // The stamp uses the same clock as SaveCommands, so a test that fixes now() also fixes the
    // subfolder name.
    TimeEdit->setText(core::DateStamp(commands_.now()));
    GrPyosi->setText(targetPath());
    Label1->setText(kInstruction);
    Panel1->setFocus();
}

void TF_FileSave::FolderNameCloseUp() {
    // Runs when an entry is activated in the drop-down and recomputes the shown path from the
    // current text.
    GrPyosi->setText(targetPath());
}

QString TF_FileSave::folderNameProblem(const QString& name) {
    // Forbidden characters are checked first, so a name containing both such a character and ".."
    // gets the same message either way.
    for (const QChar c : kForbiddenCharacters)
        if (name.contains(c)) return kForbidden;
    // A NUL would cut the path short; "." and ".." (or a link) would put the batch outside AppDir.
    if (name.contains(QChar(0)) || (!name.isEmpty() && !staysInsideAppDir(name))) return kForbidden;
    // An empty name skips the AppDir test above and reaches this message only after the character
    // checks.
    if (name.isEmpty()) return kNoFolderName;
    return {};
}

void TF_FileSave::Button1Click() {
    // The counter restarts for every run, including one that is refused below.
    commands_.SaveCounter = 0;
    const QString name = FolderName->currentText();
    if (const QString problem = folderNameProblem(name); !problem.isEmpty()) {
        core::showMessage(this, problem);
        return;
    }
    if (TimeEdit->text().isEmpty()) {
        core::showMessage(this, kNoSubFolder);
        return;
    }
    const QString folder = BatchFolder();
    // An existing folder is never reused, so a second run into the same name and stamp is refused
    // rather than mixing its numbered files with the earlier ones.
    if (QFileInfo::exists(folder)) {
        core::showMessage(this, kFolderExists);
        return;
    }
    // Creates the whole path, including the folder name level when it is new. On failure the
    // message carries the path.
    if (!core::ForceFolder(folder)) {
        core::showMessage(this, kFolderNotMade + folder, core::Icon::Warning);
        return;
    }
    workspace::ImageWorkspace& pages = commands_.pages();
    // max(1, …) keeps the range valid with no pages. The callback sets the bar to the number of
    // pages closed so far.
    Progress1->setRange(0, std::max(1, pages.pageCount()));
    Progress1->setValue(0);
    // The folder is passed with a trailing '/', so file names are appended to it directly.
    const BatchRun run = runBatchSave(commands_, folder + QLatin1Char('/'),
                                      [this](int closed) { Progress1->setValue(closed); });
    if (!run.completed()) {
        // Pages still open keep the main window's actions and status texts.
        pages.EnableImageActions();
        if (pages.pageCount() > 0)
            pages.PageControl1Change();
        else
            pages.ClearStatusPanels();
        // A stop without a failed file, such as a cancel, shows nothing more. A failed write names
        // the file.
        if (!run.failedFile.isEmpty())
            core::showMessage(this, kFileNotWritten + run.failedFile, core::Icon::Warning);
        return;
    }
    // Only a completed run changes the instruction text to the completion message.
    Label1->setText(kCompleted);
    pages.EnableImageActions();
    pages.ClearStatusPanels();
}

void TF_FileSave::Button2Click() {
    // The drop-down shares the list, so removing or renaming rows would move its text; the folder
    // name stays what the user picked or typed.
    const QString chosen = FolderName->currentText();
    itemWindow_->exec();
    FolderName->setEditText(chosen);
}

void TF_FileSave::Button3Click() {
    const QString folder = BatchFolder();
    const QString named = core::AppPaths::path(FolderName->currentText());
    // A 0001.jpg in the current batch folder is taken as a finished run. Otherwise the folder
    // under the chosen name is opened, and if that is not a directory, AppDir itself.
    if (QFileInfo::exists(folder + QStringLiteral("/0001.jpg")))
        openFolder(folder);
    else if (QFileInfo(named).isDir())
        openFolder(named);
    else
        openFolder(core::AppPaths::appDir());
}

void TF_FileSave::Button4Click() {
    close();
}

void TF_FileSave::FormClose() {
    // The name is saved even when no batch ran. Clearing the table leaves the next FormShow to
    // reload the list from its file.
    core::IniFile(folderIni())
        .WriteString(QStringLiteral("Config"), QStringLiteral("Folder"), FolderName->currentText());
    table_->clear();
}

void TF_FileSave::done(int result) {
    // Close, accept and reject all end here. The isVisible test keeps FormClose from running for a
    // dialog that is not showing.
    if (isVisible()) FormClose();
    QDialog::done(result);
}

} // namespace output
