/*
 * Shows a small fixed-size dialog in which the messaging password is typed. Confirming stores the
 * password in the account row of the MsgUsr table and writes the stored form back into the
 * caller's password box. Button1Click turns typed text into the field to store through
 * PassFieldFor, or, after the user agrees, clears the stored password when the edit is empty.
 * storePass writes the row, and the caller's box is then refreshed from a fresh read. showEvent
 * centres and empties the dialog each time it appears, and done hands focus back to the caller's
 * box however the dialog ends.
 */
#include "messaging/TQuillsendPassForm.h"

#include "messaging/KeepToCodePage949.h"
#include "messaging/PasswordStore.h"

#include "core/MessagePort.h"
#include "data/MessagingTables.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace messaging {

// passwordBox may be null, and every use of passwordBox_ checks it first. db_ is held by
// reference, so the database must outlive the dialog.
TQuillsendPassForm::TQuillsendPassForm(data::Database& db, QLineEdit* passwordBox, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , db_(db)
    , passwordBox_(passwordBox) {
    setWindowTitle(QStringLiteral("비밀번호 입력 란"));
    setFixedSize(227, 93);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(255, 210, 210));
    setPalette(look);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 4, 211, 49);
    Label1 = new QLabel(QStringLiteral("비밀번호"), GroupBox1);
    Label1->setGeometry(10, 18, 52, 21);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(66, 16, 135, 23);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
    KeepToCodePage949(Edit1); // the service takes the password in code page 949
    Button1 = new QPushButton(QStringLiteral("확정"), this);
    Button1->setGeometry(44, 60, 65, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("취소"), this);
    Button2->setGeometry(118, 60, 65, 25);

    connect(Button1, &QPushButton::clicked, this, &TQuillsendPassForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TQuillsendPassForm::Button2Click);
}

// FormShow runs on every showing, so a dialog that is shown again starts with an empty edit.
void TQuillsendPassForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TQuillsendPassForm::FormShow() {
    // With no primary screen the dialog stays where Qt placed it, but the edit is still cleared
    // and focused.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    Edit1->clear();
    Edit1->setFocus();
}

void TQuillsendPassForm::Button1Click() {
    QString pass;
    // For non-empty text, PassFieldFor either yields the field to store or fills why with a
    // reason. In the second case the reason is shown and the dialog stays open with focus on the
    // edit.
    if (!Edit1->text().isEmpty()) {
        QString why;
        const std::optional<QString> field = PassFieldFor(Edit1->text(), db_.path(), &why);
        if (!field) {
            core::showMessage(this, why);
            Edit1->setFocus();
            return;
        }
        pass = *field;
    } else {
        // An empty edit means clearing the stored password. Only a Yes answer goes on with pass
        // empty; any other answer sends focus to the caller's box and leaves the dialog open.
        const core::Answer answer = core::showMessage(
            this, QStringLiteral("앗! 비밀번호가 입력되지 않았습니다!\n\r기존의 비밀번호를 지우시겠습니까?"),
            core::Icon::Information, core::Buttons::YesNo);
        if (answer != core::Answer::Yes) {
            if (passwordBox_) passwordBox_->setFocus();
            return;
        }
    }
    // storePass has already shown why the write failed; returning here keeps the dialog open and
    // skips the clearing step.
    if (!storePass(pass)) return;
    if (pass.isEmpty()) PassFieldFor(QString(), db_.path(), nullptr); // the secret goes too
    // The row is read again so the caller's box shows what is stored, not what was typed. A failed
    // read leaves the dialog open without a message.
    const data::Outcome<data::AccountRow> stored = data::MsgUsrTable::read(db_);
    if (!stored.ok()) return;
    if (passwordBox_) passwordBox_->setText(StoredPasswordText(stored.value.pass, db_.path()));
    accept();
}

// Reads the account row, replaces only its pass field and writes the whole row back. The result of
// whichever step fails first is the one shown.
bool TQuillsendPassForm::storePass(const QString& pass) {
    data::Outcome<data::AccountRow> account = data::MsgUsrTable::read(db_);
    data::Result result = account.result;
    if (result.ok()) {
        account.value.pass = pass;
        result = data::MsgUsrTable::write(db_, account.value);
    }
    if (result.ok()) return true;
    // Another running copy holds the table, or the disk refused: say so and keep the dialog.
    core::showMessage(this, result.message, core::Icon::Critical);
    return false;
}

void TQuillsendPassForm::Button2Click() {
    reject();
}

// accept, reject and the title-bar close button all end here, so the caller's box gets focus with
// its cursor at the start in every case.
void TQuillsendPassForm::done(int result) {
    QDialog::done(result);
    FormClose();
}

void TQuillsendPassForm::FormClose() {
    if (!passwordBox_) return;
    passwordBox_->setFocus();
    passwordBox_->setCursorPosition(0);
}

} // namespace messaging
