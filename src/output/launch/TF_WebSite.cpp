/*
 * The address window. Enter in the field, or Button1, turns the typed text into an http or https
 * address through webAddressFor. A bad address gets a message. A good one goes either to the
 * system's browser or to the guide tab's browser, depending on the two callbacks the main window
 * sets.
 */
#include "output/launch/TF_WebSite.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"
#include "core/MessagePort.h"
#include "output/DialogLook.h"
#include "output/launch/Launch.h"
#include "platform/Shell.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace output {

TF_WebSite::TF_WebSite(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_WebSite"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(570, 117);
    KPanelMvGrad1 = addDraggingBackground(this);
    TGradPan* title = addTitleStrip(KPanelMvGrad1, 8, 8, 554, 21);
    title->setCaption(QStringLiteral("웹 사이트 접속하기"));
    setWindowTitle(title->Caption()); // what the task bar and window lists show

    auto* caption = new QLineEdit(QStringLiteral("접속할 사이트 주소"), KPanelMvGrad1);
    caption->setReadOnly(true);
    caption->setFocusPolicy(Qt::NoFocus);
    caption->setGeometry(8, 42, 120, 22);
    WebSite = new QLineEdit(KPanelMvGrad1);
    WebSite->setObjectName(QStringLiteral("WebSite"));
    WebSite->setGeometry(132, 42, 430, 22);
    // Hints for input methods and on-screen keyboards: Latin and URL characters only.
    WebSite->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhUrlCharactersOnly);
    // Lets eventFilter catch Enter in the field.
    WebSite->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("접속하기"), KPanelMvGrad1);
    Button1->setGeometry(354, 80, 100, 25);
    Button1->setToolTip(QStringLiteral("기재된 사이트로 접속하기"));
    Button2 = new QPushButton(QStringLiteral("화면닫기"), KPanelMvGrad1);
    Button2->setGeometry(462, 80, 100, 25);
    Button2->setToolTip(QStringLiteral("화면 닫기"));
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TF_WebSite::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TF_WebSite::FormShow() {
    WebSite->setFocus();
    WebSite->setCursorPosition(0);
}

bool TF_WebSite::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the field is consumed here, so the dialog never sees it as a default-button or
    // accept key.
    if (watched == WebSite && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_WebSite::Button1Click() {
    const QUrl url = webAddressFor(WebSite->text());
    if (!url.isValid()) {
        core::showMessage(this,
                          QStringLiteral("앗! 열 수 없는 주소입니다..!\nhttp:// 또는 https:// 로 시작하는 "
                                         "웹 사이트 주소를 입력하십시오."));
        return;
    }
    // No guide browser, or the outside option is set and ticked, means the system browser is used.
    // Example: navigateGuide set and openOutside unset means the guide tab is used.
    if (!navigateGuide || (openOutside && openOutside())) {
        // The validated address is passed as text to the desktop's opener.
        if (!platform::openDocument(url.toString()))
            core::showMessage(this, QStringLiteral("앗! 웹 브라우저를 열 수 없습니다..!"));
        return;
    }
    navigateGuide(url);
}

} // namespace output
