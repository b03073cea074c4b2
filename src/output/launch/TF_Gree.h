#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;
class TKPanelMvGrad;

namespace output {

// The executable picker: a folder tree and the programs of the chosen folder (files with the
// execute bit, and *.exe for programs run through Wine). Fills the field PickerTarget names.
class TF_Gree : public QDialog {
    Q_OBJECT
public:
    explicit TF_Gree(QWidget* parent = nullptr);

    // The fields PickerTarget 1, 2 and 3 stand for.
    void setTargets(QLineEdit* slot1, QLineEdit* slot2, QLineEdit* musicPlayer);

    TKPanelMvGrad* KPanelMvGrad1;
    QTreeView* DirectoryListBox1;
    QListView* FileListBox1;
    QPushButton* Button1; // "파일선택"
    QPushButton* Button2; // "선택취소"

    void FormShow();
    void Button1Click();
    void Button2Click() { reject(); }

    // The folder shown, and selecting a file in it (by name) as a click would.
    QString currentFolder() const;
    void setFolder(const QString& folder);
    bool selectFile(const QString& fileName);
    QString selectedFile() const;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* target() const;

    QLineEdit* targets_[3] = {nullptr, nullptr, nullptr};
    QFileSystemModel* folders_;
    QFileSystemModel* files_;
    QSortFilterProxyModel* programs_;
    QString lastFolder_; // the folder shown when the picker last closed
};

} // namespace output
