/*
 * Runs a scrolling capture from the main window. It first checks that scroll input can be sent,
 * then hides the application's windows and lets the user drag an area or click a window. While the
 * capture runs, a small always-on-top label beside the area shows the height so far, updated by
 * the callback handed to a ScrollSession. After hiding, every path restores the windows; a
 * non-null picture goes onto a new image page, and any end message is shown last.
 */
#include "capture/scroll/ScrollCaptureCommand.h"

#include "capture/TCaptureRectForm.h"
#include "capture/scroll/ScrollSession.h"
#include "core/MessagePort.h"
#include "platform/Platform.h"
#include "workspace/ImageWorkspace.h"

#include <QApplication>
#include <QLabel>

namespace capture {

ScrollCaptureCommand::ScrollCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow,
                                           QObject* parent)
    : QObject(parent)
    , pages_(pages)
    , mainWindow_(mainWindow) {}

// Tries right, left, below and above the area in that order, each 12 pixels away, and takes the
// first rectangle wholly on the screen. For example, a 200-wide window beside an area ending at x
// 1800 on a 1920-wide screen does not fit on the right (1812 + 200 > 1920), so the left is tried
// next. When none fits, the window goes to the screen's bottom-right corner.
QPoint ScrollCaptureCommand::progressPlace(const QRect& area, const QSize& window, const QRect& screen) {
    const QRect candidates[] = {
        QRect(QPoint(area.right() + 12, area.top()), window),
        QRect(QPoint(area.left() - 12 - window.width(), area.top()), window),
        QRect(QPoint(area.left(), area.bottom() + 12), window),
        QRect(QPoint(area.left(), area.top() - 12 - window.height()), window),
    };
    for (const QRect& r : candidates)
        if (screen.contains(r)) return r.topLeft();
    return screen.bottomRight() - QPoint(window.width(), window.height());
}

std::optional<QRect> ScrollCaptureCommand::chooseArea() {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    TCaptureRectForm form(grabber);
    if (form.ScreenCopy().isNull() || form.exec() != QDialog::Accepted) return std::nullopt;
    const QPoint origin = grabber.screenRect().topLeft();
    // normalized() so that a drag up or to the left still gives a positive width and height.
    const QRect dragged = QRect(QPoint(form.StartX, form.StartY), QPoint(form.EndX, form.EndY)).normalized();
    // The form's coordinates are relative to the grabbed screen, so the rectangle is shifted by
    // the screen's top-left before it is returned.
    if (dragged.width() >= 16 && dragged.height() >= 16) return dragged.translated(origin);
    // A click rather than a drag: the window under it.
    return platform::windowSystem().windowRectAt(QPoint(form.EndX, form.EndY) + origin);
}

void ScrollCaptureCommand::ScrollCapture1Execute() {
    auto input = platform::createScrollInput();
    if (!input->available() || platform::waylandDesktop()) {
        core::showMessage(mainWindow_,
                          input->available()
                              ? QStringLiteral("앗! Wayland 데스크톱에서는 스크롤캡쳐가 아직 되지 "
                                               "않습니다.")
                              : QStringLiteral("앗! ") + input->whyUnavailable());
        return;
    }
    platform::WindowSystem& windows = platform::windowSystem();
    const QList<QWidget*> hidden = windows.hideApplication();
    const std::optional<QRect> chosen = chooseArea();
    // The choice is clipped to the screen; a cancelled dialog gives an empty rectangle, which the
    // 16-pixel check below turns into a plain return after the windows are restored.
    const QRect area = chosen ? chosen->intersected(platform::screenGrabber().screenRect()) : QRect();
    if (area.width() < 16 || area.height() < 16) {
        windows.restoreApplication(hidden);
        return;
    }

    QLabel progress;
    progress.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus);
    progress.setAttribute(Qt::WA_ShowWithoutActivating);
    progress.setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe0; border: 1px solid #808080; padding: 6px; }"));
    progress.setText(QStringLiteral("스크롤캡쳐: 높이 %1 픽셀\nEsc 또는 클릭: 멈춤").arg(area.height()));
    progress.adjustSize();
    // progressPlace works in the units of the grabber's screen rectangle, so the label's size is
    // scaled up by the device pixel ratio and the chosen place is scaled back down for move().
    const qreal ratio = progress.devicePixelRatioF();
    const QSize deviceSize = progress.size() * ratio;
    const QPoint devicePlace = progressPlace(area, deviceSize, platform::screenGrabber().screenRect());
    progress.move(devicePlace / ratio);
    progress.show();
    // Paints the label before the session starts, since the session blocks this thread until it
    // ends.
    QApplication::processEvents();

    capture::scroll::ScrollSession session(platform::screenGrabber(), *input);
    capture::scroll::ScrollSession::Options options;
    // Between grabs the pointer rests on the centre of the progress label, which lies outside the
    // captured area.
    options.pointerRest = devicePlace + QPoint(deviceSize.width() / 2, deviceSize.height() / 2);
    const auto result = session.run(area, options, [&](int height) {
        progress.setText(QStringLiteral("스크롤캡쳐: 높이 %1 픽셀\nEsc 또는 클릭: 멈춤").arg(height));
        // User input is excluded so that keys and clicks reach no widget during the capture; the
        // callback always returns true, so only the session's own stop check ends it early.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    progress.hide();
    windows.restoreApplication(hidden);
    if (!result.picture.isNull()) {
        pages_.NewImagePage();
        pages_.FillImagePage(result.picture, 2);
    }
    if (!result.message.isEmpty()) core::showMessage(mainWindow_, result.message);
}

} // namespace capture
