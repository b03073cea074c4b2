/*
 * Builds the fixed-size frameless delay dialog from absolute positions on a gradient panel. The
 * panel holds a title strip, a prompt, a line edit with up-down arrows starting at 500, and
 * buttons that accept or reject. Each time the dialog is shown it centres itself on the primary
 * screen and puts the caret at the start of the edit, with no text selected.
 */
#include "capture/TDelayDlg.h"

#include "capture/TUpDown.h"
#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace capture {

TDelayDlg::TDelayDlg(QWidget* parent)
    : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(274, 102);
    setFont(QFont(QStringLiteral("굴림"), 9));

    auto* panel = new TKPanelMvGrad(this);
    // rect() already reflects the fixed size set above, so the panel covers the whole dialog.
    panel->setGeometry(rect());
    panel->setMoveWho(mwParent);
    panel->setBeginColor(QColor(172, 205, 255));
    panel->setEndColor(QColor(172, 205, 255));
    panel->setGradientStyle(gsRectangle);

    auto* title = new TGradPan(panel);
    title->setGeometry(11, 8, 252, 19);
    title->setBackGroundEffect(bdDown);
    title->setColorStart(QColor(255, 255, 128));
    title->setColorEnd(Qt::white);
    auto* titleText = new QLabel(QStringLiteral("캡쳐 시점 지정"), panel);
    titleText->setGeometry(17, 8, 240, 19);
    // Lets clicks on the title text pass through to whatever lies beneath it.
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* label = new QLabel(QStringLiteral("얼마 후 캡쳐할 것인지 지정"), panel);
    label->setGeometry(14, 38, 150, 21);

    edScreenDelay = new QLineEdit(QStringLiteral("500"), panel);
    edScreenDelay->setGeometry(170, 36, 70, 22);
    QPalette blue = edScreenDelay->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    edScreenDelay->setPalette(blue);
    // The arrow buttons step the number in this edit; the edit's starting text matches TUpDown's
    // default Position of 500.
    UpDown1 = new TUpDown(edScreenDelay, panel);
    UpDown1->setGeometry(240, 36, 16, 22);

    OKBtn = new QPushButton(QStringLiteral("지정"), panel);
    OKBtn->setGeometry(64, 68, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), panel);
    CancelBtn->setGeometry(146, 68, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &TDelayDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDelayDlg::CancelBtnClick);
}

void TDelayDlg::showEvent(QShowEvent* event) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TDelayDlg::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // QDialog gives its focus widget a tab-style focus after the show event, and a line edit
    // selects all its text on that; the caret is placed only once the dialog is up.
    if (visible) FormShow();
}

void TDelayDlg::FormShow() {
    edScreenDelay->setFocus();
    edScreenDelay->deselect();
    edScreenDelay->setCursorPosition(0);
}

} // namespace capture
