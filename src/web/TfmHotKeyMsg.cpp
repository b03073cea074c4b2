/*
 * Runs a small frameless instruction window before a hotkey capture: a gradient panel filling the
 * window carries a read-only text of the steps, a checkbox for including the mouse pointer and one
 * button that accepts. Esc presses and close requests from the window manager are swallowed, so
 * the button is the usual way out. ShowHotKeyInstructions builds the window on the stack, runs it
 * modally and reads the checkbox after the modal loop returns.
 */
#include "web/TfmHotKeyMsg.h"

#include "controls/TKPanelMvGrad.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace web {

TfmHotKeyMsg::TfmHotKeyMsg(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmHotKeyMsg"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(283, 208);
    setFont(QFont(QStringLiteral("굴림"), 9));

    TKPanel1 = new TKPanelMvGrad(this);
    // The panel covers the whole fixed-size window, so every other control is positioned in the
    // panel's coordinates.
    TKPanel1->setGeometry(rect());
    TKPanel1->setMoveWho(mwParent);
    TKPanel1->setBeginColor(QColor(172, 205, 255));
    TKPanel1->setEndColor(QColor(172, 205, 255));
    TKPanel1->setGradientStyle(gsRectangle);

    Memo1 = new QPlainTextEdit(TKPanel1);
    Memo1->setGeometry(7, 8, 268, 130);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringList{
        QStringLiteral("[1] 외부캡쳐 실행:"),
        QString(),
        QStringLiteral("① [외부캡쳐] 버튼을 누른다."),
        QStringLiteral("② 윈도우 화면을 원하는 상태로 만들어 놓는다."),
        QStringLiteral("③ 키보드의 F11 키를 누른다."),
        QString(),
        QStringLiteral("[2] 외부캡쳐 취소:"),
        QString(),
        QStringLiteral("① [외부캡쳐] 버튼을 누른다."),
        QStringLiteral("② 키보드의 Esc 키를 누른다."),
    }
                            .join(QLatin1Char('\n')));

    CheckBox1 = new QCheckBox(QStringLiteral("마우스 포인트 포함하여"), TKPanel1);
    CheckBox1->move(71, 148);
    CheckBox1->adjustSize();

    Button1 = new QPushButton(QStringLiteral("외부캡쳐"), TKPanel1);
    Button1->setGeometry(104, 175, 75, 22);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfmHotKeyMsg::Button1Click);
}

void TfmHotKeyMsg::showEvent(QShowEvent* event) {
    // The window is centred on the primary screen on each show; with no primary screen it keeps
    // its last position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Cleared on every show, so the pointer option never carries over from an earlier showing of
    // the same window.
    CheckBox1->setChecked(false);
    QDialog::showEvent(event);
}

void TfmHotKeyMsg::keyPressEvent(QKeyEvent* event) {
    // Swallowed here because QDialog's default Esc handling would reject the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TfmHotKeyMsg::closeEvent(QCloseEvent* event) {
    // A close asked for from outside (the window manager) is refused; the program's own (when it
    // quits) is not.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool ShowHotKeyInstructions(QWidget* parent) {
    TfmHotKeyMsg form(parent);
    form.exec();
    // The window still exists on the stack here, so the checkbox is read after the wait ends,
    // whatever ended it.
    return form.CheckBox1->isChecked();
}

} // namespace web
