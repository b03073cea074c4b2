/*
 * Builds a borderless light-blue window holding one percentage gauge. Each time the window is
 * shown it is centred, pending events are handled, and the gauge is reset to zero.
 */
#include "output/TQrProgressF.h"

#include "output/DialogLook.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace output {

TQrProgressF::TQrProgressF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("QrProgressF"));
    setFixedSize(379, 35);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(179, 209, 255));
    setPalette(p);
    Ps1 = new QProgressBar(this);
    Ps1->setObjectName(QStringLiteral("Ps1"));
    Ps1->setGeometry(8, 9, 362, 17);
    // The range starts at 0 to 100. A caller that counts items sets its own maximum after showing
    // the window.
    Ps1->setRange(0, 100);
    Ps1->setValue(0);
    Ps1->setTextVisible(true);
    Ps1->setAlignment(Qt::AlignCenter);
    Ps1->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #5a7fb0; background: white; }"
                                      "QProgressBar::chunk { background: rgb(136, 255, 255); }"));
}

void TQrProgressF::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
    // Handles the events queued by showing, so the window can appear before the caller goes back
    // to its long work.
    QCoreApplication::processEvents();
    // The reset comes after the events are handled, so a value left over from the previous run is
    // cleared.
    Ps1->setValue(0);
}

} // namespace output
