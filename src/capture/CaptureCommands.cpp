#include "capture/CaptureCommands.h"

#include "capture/TDelayDlg.h"
#include "core/MessagePort.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace capture {

CaptureCommands::CaptureCommands(TASGScreenCapture& capture, workspace::ImageWorkspace& pages,
                                 QWidget* mainWindow, TDelayDlg* delayDlg, QObject* parent)
    : QObject(parent)
    , capture_(capture)
    , pages_(pages)
    , mainWindow_(mainWindow)
    , delayDlg_(delayDlg) {}

void CaptureCommands::runCapture(CaptureResult (TASGScreenCapture::*grab)(), int icon, const QString& kind) {
    pages_.NewImagePage();
    const CaptureResult result = (capture_.*grab)();
    if (result.kind == CaptureResult::Kind::Failed) {
        // The page made for the picture stays, empty.
        if (!result.reason.isEmpty())
            core::showMessage(mainWindow_, result.reason);
        else
            core::showMessage(mainWindow_, QStringLiteral("화면을 읽을 수 없습니다."), core::Icon::Critical);
        return;
    }
    pages_.FillImagePage(result.bitmap, icon);
    pages_.announceCapture(kind);
}

void CaptureCommands::CaptureDesktop1Execute() {
    runCapture(&TASGScreenCapture::GrabDesktop, 0, QStringLiteral("screen"));
}
void CaptureCommands::CaptureArea1Execute() {
    runCapture(&TASGScreenCapture::GrabArea, 2, QStringLiteral("area"));
}
void CaptureCommands::CaptureObject1Execute() {
    runCapture(&TASGScreenCapture::GrabPickedWindow, 3, QStringLiteral("pick"));
}

void CaptureCommands::CaptureActive1Execute() {
    pages_.NewImagePage();
    const CaptureResult result = capture_.GrabActiveWindow();
    if (result.kind == CaptureResult::Kind::None) return; // the user chose nothing in the desktop's dialog
    if (!result.isPicture()) {
        core::showMessage(mainWindow_, result.reason.isEmpty()
                                           ? QStringLiteral("앗! 열려있는 윈도우가 없습니다..!")
                                           : result.reason);
        return;
    }
    pages_.FillImagePage(result.bitmap, 1);
    pages_.announceCapture(QStringLiteral("window"));
}

void CaptureCommands::runAwayFromEdge(const std::function<void()>& capture) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    const QPoint place = mainWindow_->pos();
    if (!needsEdgeMove(place.x(), screenWidth)) {
        capture();
        return;
    }
    // Put back by the client rectangle: the frame position a move() asks for is read against frame
    // margins the window manager reports only some time after the window is shown again, and a move
    // made before that lands the client where the frame should be (off by the frame each time).
    const QRect client = mainWindow_->geometry();
    mainWindow_->move(1, 1);
    capture();
    mainWindow_->setGeometry(client);
}

void CaptureCommands::setOptionActions(QAction* minimize, QAction* automatic) {
    minimizeOption_ = minimize;
    automaticOption_ = automatic;
    minimizeOption_->setCheckable(true);
    automaticOption_->setCheckable(true);
    minimizeOption_->setChecked(capture_.Minimize);
    automaticOption_->setChecked(capture_.Auto);
}

// Each option command inverts its option and shows the new state as the item's check mark. The check
// mark always mirrors the option, so a menu item that Qt has already toggled ends in the same state.
void CaptureCommands::OptionsMinimize1Execute() {
    capture_.Minimize = !capture_.Minimize;
    minimizeOption_->setChecked(capture_.Minimize);
}
void CaptureCommands::OptionsAutomatic1Execute() {
    capture_.Auto = !capture_.Auto;
    automaticOption_->setChecked(capture_.Auto);
}

void CaptureCommands::OptionsDelay1Execute() {
    delayDlg_->edScreenDelay->setText(QString::number(capture_.Delay));
    if (delayDlg_->exec() != QDialog::Accepted) return;
    const QString text = delayDlg_->edScreenDelay->text();
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        core::showMessage(mainWindow_, QStringLiteral("'%1'은(는) 올바른 정수가 아닙니다.").arg(text),
                          core::Icon::Critical);
        return;
    }
    capture_.Delay = value;
}

} // namespace capture
