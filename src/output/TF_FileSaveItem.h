#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class TGradPan;
class TKPanelMvGrad;

namespace output {

class FolderTable;
class RecordNavigator;

// The list window of the batch save: edits the folder names of TbFolder and writes them to
// FolderList.txt when it closes.
class TF_FileSaveItem : public QDialog {
    Q_OBJECT
public:
    TF_FileSaveItem(FolderTable* table, QWidget* parent = nullptr);

    TKPanelMvGrad* KPanelMvGrad1;
    TGradPan* Panel1;
    QTableView* DBGrid1;
    RecordNavigator* DBNavigator1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void FormShow();
    void Button1Click(); // 추가
    void Button2Click(); // 삭제
    void Button3Click(); // 저장
    void Button4Click(); // 닫기
    void FormClose();

    // Stores the row being edited; on an empty table this adds one empty row.
    void post();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitEdit();

    FolderTable* table_;
};

} // namespace output
