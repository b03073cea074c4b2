#pragma once

#include "capture/TASGScreenCapture.h"

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace capture {

class TDelayDlg;

// The capture commands of the main window and the three capture options.
class CaptureCommands : public QObject {
    Q_OBJECT
public:
    CaptureCommands(TASGScreenCapture& capture, workspace::ImageWorkspace& pages, QWidget* mainWindow,
                    TDelayDlg* delayDlg, QObject* parent = nullptr);

    void CaptureDesktop1Execute();
    void CaptureArea1Execute();
    void CaptureActive1Execute();
    void CaptureObject1Execute();

    // The check-mark menu items of the options; each command inverts its item and copies the state.
    void setOptionActions(QAction* minimize, QAction* automatic);
    void OptionsMinimize1Execute();
    void OptionsAutomatic1Execute();
    void OptionsDelay1Execute();

    // Runs `capture` with the main window moved to (1,1) when it sits near the screen's right or left
    // edge, and puts it back afterwards.
    void runAwayFromEdge(const std::function<void()>& capture);
    // True when a window whose left edge is at `left` must move before an area or window pick on a
    // screen `screenWidth` wide.
    static bool needsEdgeMove(int left, int screenWidth) { return left > screenWidth - 420 || left < -80; }

private:
    void runCapture(CaptureResult (TASGScreenCapture::*grab)(), int icon, const QString& kind);

    TASGScreenCapture& capture_;
    workspace::ImageWorkspace& pages_;
    QWidget* mainWindow_;
    TDelayDlg* delayDlg_;
    QAction* minimizeOption_ = nullptr;
    QAction* automaticOption_ = nullptr;
};

} // namespace capture
