/*
 * The program picker. One file-system model lists only folders for the tree. A second model lists
 * the chosen folder's entries, and a ProgramFilter proxy narrows them to programs for the list.
 * setFolder keeps the tree, the file model's root and the list's root index in step. Showing the
 * picker starts it at the target field's folder, else the last folder shown, else home. The target
 * field is the one PickerTarget selects from the three given to setTargets. Choosing a file writes
 * its full path into that field and accepts the picker.
 */
#include "output/launch/TF_Gree.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"
#include "output/DialogLook.h"
#include "output/launch/Launch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace output {

namespace {

// Programs only: files with an execute bit, and Windows programs by their extension.
class ProgramFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex index = model->index(row, 0, parent);
        // The ancestors of the shown folder must be accepted. If the proxy dropped one of them, it
        // would drop everything beneath it too, and the list's root index would have nothing to
        // map to.
        if (index.parent() != model->index(model->rootPath())) return true; // folders above the shown one
        const QFileInfo info = model->fileInfo(index);
        // The file model also lists subfolders. They are removed here, so the list shows files
        // only.
        if (!info.isFile()) return false;
        // A file passes if it has an execute bit or an "exe" suffix in any case, so "SETUP.EXE"
        // passes.
        return info.isExecutable() || info.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
    }
};

} // namespace

TF_Gree::TF_Gree(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_Gree"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(476, 363);
    KPanelMvGrad1 = addDraggingBackground(this);
    TGradPan* title = addTitleStrip(KPanelMvGrad1, 8, 8, 460, 21);
    title->setCaption(QStringLiteral("그래픽 프로그램 선택"));
    setWindowTitle(title->Caption()); // what the task bar and window lists show

    folders_ = new QFileSystemModel(this);
    // The tree lists folders only. Drives adds the file-system roots.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(KPanelMvGrad1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(8, 36, 226, 285);
    DirectoryListBox1->setModel(folders_);
    // Only the name column stays visible.
    for (int c = 1; c < folders_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setToolTip(QStringLiteral("원하는 폴더를 더블 클릭하세요"));

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    programs_ = new ProgramFilter(this);
    programs_->setSourceModel(files_);
    FileListBox1 = new QListView(KPanelMvGrad1);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(242, 36, 226, 285);
    FileListBox1->setModel(programs_);
    FileListBox1->setToolTip(QStringLiteral("원하는 파일을 클릭한 후 파일선택을 누르세요"));

    Button1 = new QPushButton(QStringLiteral("파일선택"), KPanelMvGrad1);
    Button1->setGeometry(300, 329, 80, 25);
    Button2 = new QPushButton(QStringLiteral("선택취소"), KPanelMvGrad1);
    Button2->setGeometry(388, 329, 80, 25);
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Moving in the tree changes the listed folder. setFolder sets the tree's current item only
    // when it differs, so the two calls do not bounce back and forth.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });
    connect(FileListBox1, &QListView::doubleClicked, this, [this] { Button1Click(); });
}

void TF_Gree::setTargets(QLineEdit* slot1, QLineEdit* slot2, QLineEdit* musicPlayer) {
    targets_[0] = slot1;
    targets_[1] = slot2;
    targets_[2] = musicPlayer;
}

QLineEdit* TF_Gree::target() const {
    // An unset or out-of-range PickerTarget gives no field, and Button1Click then only accepts.
    return PickerTarget >= 1 && PickerTarget <= 3 ? targets_[PickerTarget - 1] : nullptr;
}

QString TF_Gree::currentFolder() const {
    return files_->rootPath();
}

void TF_Gree::setFolder(const QString& folder) {
    // The early return on the folder already shown also ends the re-entry caused by
    // setCurrentIndex below.
    if (folder.isEmpty() || folder == files_->rootPath()) return;
    const QModelIndex root = files_->setRootPath(folder);
    // The new root's parent is not the root itself, so ProgramFilter accepts the root and it maps
    // through the proxy.
    FileListBox1->setRootIndex(programs_->mapFromSource(root));
    const QModelIndex dir = folders_->index(folder);
    if (DirectoryListBox1->currentIndex() != dir) {
        DirectoryListBox1->setCurrentIndex(dir);
        DirectoryListBox1->scrollTo(dir);
    }
}

bool TF_Gree::selectFile(const QString& fileName) {
    // The name is taken relative to the shown folder. A file the filter rejects maps to an invalid
    // index and gives false.
    const QModelIndex source = files_->index(QDir(files_->rootPath()).filePath(fileName));
    const QModelIndex index = programs_->mapFromSource(source);
    if (!index.isValid()) return false;
    FileListBox1->setCurrentIndex(index);
    return true;
}

QString TF_Gree::selectedFile() const {
    const QModelIndex index = FileListBox1->currentIndex();
    // A current item that is not selected counts as no choice. FormShow clears the selection, so
    // the result stays empty until the user picks a file.
    if (!index.isValid() || !FileListBox1->selectionModel()->isSelected(index)) return {};
    return files_->filePath(programs_->mapToSource(index));
}

void TF_Gree::done(int result) {
    // The folder is remembered on every close, whether accepted or cancelled.
    lastFolder_ = currentFolder();
    QDialog::done(result);
}

void TF_Gree::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TF_Gree::FormShow() {
    QString folder;
    // The folder of the path in the field: "/usr/bin/gimp" gives "/usr/bin".
    if (QLineEdit* field = target(); field && !field->text().trimmed().isEmpty())
        folder = QFileInfo(field->text().trimmed()).absolutePath();
    // Without a usable path the picker starts where the user last was, or at home: the program's own
    // folder means nothing to a user here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = lastFolder_;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    setFolder(folder);
    FileListBox1->clearSelection();
    DirectoryListBox1->setFocus();
    // Undoes a wait cursor that a caller set before showing the picker, as TF_Grpexe::Button2Click
    // does.
    QApplication::restoreOverrideCursor();
}

void TF_Gree::Button1Click() {
    if (QLineEdit* field = target()) field->setText(selectedFile());
    accept();
}

} // namespace output
