#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TGradPan;
class TKPanelMvGrad;

namespace output {

class FolderTable;
class SaveCommands;
class TF_FileSaveItem;

// The batch-save window: every marked page is written as a numbered JPEG into
// AppDir/<folder name>/<time stamp> and all pages are closed.
class TF_FileSave : public QDialog {
    Q_OBJECT
public:
    TF_FileSave(SaveCommands& commands, QWidget* parent = nullptr);
    ~TF_FileSave() override;

    // The controls, named as everywhere in the program.
    TKPanelMvGrad* KPanelMvGrad1; // fills the window and drags it
    TGradPan* Panel1;
    QLabel* Label1;
    QLabel* Edit2;
    QComboBox* FolderName;
    QLineEdit* TimeEdit;
    QLabel* Label3;
    QLineEdit* GrPyosi;
    QProgressBar* Progress1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    FolderTable* TbFolder() const { return table_; }
    TF_FileSaveItem* F_FileSaveItem() const { return itemWindow_; }

    void FormShow();
    void FolderNameCloseUp();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose();

    // AppDir + "/" + folder name + "/" + time stamp.
    QString BatchFolder() const;

    // Opens a folder in the file manager; tests replace it.
    std::function<bool(const QString&)> openFolder;

    static const QString kInstruction; // "일괄저장 실행 버튼을 누르면 선택된 경로로 저장됩니다."
    static const QString kCompleted; // "저장하였습니다. 윈도우탐색기 실행을 눌러 확인하세요..!"

    // The first of the folder name messages that applies to `name`, or empty: forbidden characters
    // (also for names that would lead out of AppDir: ".", "..", a folder linked elsewhere), then an
    // empty name.
    static QString folderNameProblem(const QString& name);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString targetPath() const;

    SaveCommands& commands_;
    FolderTable* table_;
    TF_FileSaveItem* itemWindow_;
};

} // namespace output
