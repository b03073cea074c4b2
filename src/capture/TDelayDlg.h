#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace capture {

class TUpDown;

// Asks for the capture delay in milliseconds. Created once and reused; its text is set by the caller.
class TDelayDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDelayDlg(QWidget* parent = nullptr);

    QLineEdit* edScreenDelay;
    TUpDown* UpDown1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void OKBtnClick() { accept(); }
    void CancelBtnClick() { reject(); }
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

} // namespace capture
