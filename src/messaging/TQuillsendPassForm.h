#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Database;
}

namespace messaging {

// The small dialog in which the messaging password is entered or cleared. It keeps the password as
// PasswordStore.h says (secret service or scrambled in MsgUsr.Pass) and refreshes the MMS window's
// password box `passwordBox` (not owned).
class TQuillsendPassForm : public QDialog {
    Q_OBJECT
public:
    TQuillsendPassForm(data::Database& db, QLineEdit* passwordBox, QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "확정"
    QPushButton* Button2 = nullptr; // "취소"

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool storePass(const QString& pass);

    data::Database& db_;
    QLineEdit* passwordBox_;
};

} // namespace messaging
