/*
 * Runs four kinds of screen capture through one shared frame. runCapture may hide the program's
 * windows and waits out the delay. It then runs a lambda specific to the operation, which asks the
 * grabber or the window system for pixels, and restores the windows however the lambda ends. Only
 * a Picture result is stored as the last capture, copied to the clipboard when Auto is set and
 * announced through OnCapture; None and Failed results go straight back to the caller. Area and
 * picked-window captures treat an unset selectArea or pickWindow callback as a cancelled choice.
 */
#include "capture/TASGScreenCapture.h"

#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

namespace capture {

TASGScreenCapture::TASGScreenCapture(platform::ScreenGrabber& grabber, platform::WindowSystem& windows,
                                     QObject* parent)
    : QObject(parent)
    , grabber_(grabber)
    , windows_(windows) {}

bool TASGScreenCapture::wait() const {
    if (Delay <= 0) return true;
    // While the program is out of sight the user has no window to stop a long delay from, so Esc
    // anywhere cancels the capture and brings the program back.
    if (Minimize) return windows_.waitUnlessEscape(Delay);
    // With the program visible, the wait blocks the calling thread for the whole delay and cannot
    // be cancelled.
    QThread::msleep(static_cast<unsigned long>(Delay));
    return true;
}

CaptureResult TASGScreenCapture::runCapture(const std::function<CaptureResult()>& work) {
    QList<QWidget*> hidden;
    // restore holds hidden by reference, so hidden must outlive it; both are locals declared in
    // this order, so restore's destructor runs first.
    if (Minimize) hidden = windows_.hideApplication();
    // Whatever the work does, the program comes back.
    struct Restore {
        platform::WindowSystem& windows;
        const QList<QWidget*>& hidden;
        bool active;
        ~Restore() {
            if (active) windows.restoreApplication(hidden);
        }
    } restore{windows_, hidden, Minimize};

    if (!wait()) return {CaptureResult::Kind::None, {}};
    CaptureResult result = work();
    if (!result.isPicture()) return result;
    // Kept so that CopyToClipboard, called here or later, copies this picture; the empty bitmap
    // from a reversed area drag is stored as well.
    lastCapture_ = result.bitmap;
    if (Auto) CopyToClipboard();
    emit OnCapture(this);
    return result;
}

CaptureResult TASGScreenCapture::GrabDesktop() {
    return runCapture([this] {
        QImage pixels = grabber_.grabScreen();
        if (pixels.isNull()) return CaptureResult{CaptureResult::Kind::Failed, {}};
        return CaptureResult{CaptureResult::Kind::Picture, pixels};
    });
}

CaptureResult TASGScreenCapture::GrabActiveWindow() {
    return runCapture([this] {
        const std::optional<QRect> frame = windows_.activeWindowFrame();
        // A missing or zero-size frame means there is no active window to capture.
        if (!frame || frame->isEmpty()) return CaptureResult{CaptureResult::Kind::Failed, {}};
        QImage pixels = grabber_.grab(*frame);
        if (pixels.isNull()) return CaptureResult{CaptureResult::Kind::Failed, {}};
        return CaptureResult{CaptureResult::Kind::Picture, pixels};
    });
}

CaptureResult TASGScreenCapture::GrabPickedWindow() {
    return runCapture([this] {
        if (!pickWindow || !pickWindow()) return CaptureResult{CaptureResult::Kind::None, {}};
        if (!wait()) return CaptureResult{CaptureResult::Kind::None, {}}; // the screen repaints meanwhile
        const QPoint at = windows_.pointerPos();
        // Over the bare desktop the window under the pointer is the whole screen.
        const QRect rect = windows_.windowRectAt(at).value_or(grabber_.screenRect());
        QImage pixels = grabber_.grab(rect);
        if (pixels.isNull()) return CaptureResult{CaptureResult::Kind::Failed, {}};
        return CaptureResult{CaptureResult::Kind::Picture, pixels};
    });
}

CaptureResult TASGScreenCapture::GrabArea() {
    return runCapture([this] {
        const std::optional<QImage> area = selectArea ? selectArea() : std::nullopt;
        if (!area || !wait()) return CaptureResult{CaptureResult::Kind::None, {}};
        return CaptureResult{CaptureResult::Kind::Picture, *area};
    });
}

void TASGScreenCapture::CopyToClipboard() {
    QGuiApplication::clipboard()->setImage(lastCapture_);
}

} // namespace capture
