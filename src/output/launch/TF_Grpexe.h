#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TKPanelMvGrad;

namespace output {

class TF_Gree;

// The music window: the player's path and playing chosen music files with it.
class TF_Grpexe : public QDialog {
    Q_OBJECT
public:
    TF_Grpexe(TF_Gree* picker, QWidget* parent = nullptr);

    TKPanelMvGrad* KPanelMvGrad1;
    QLineEdit* MusicTree;
    QPushButton* Button1; // "음악파일 선택과 연주"
    QPushButton* Button2; // "뮤직 플레이어 선택"
    QPushButton* Button3; // "화면닫기"

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TF_Gree* picker_;
};

} // namespace output
