/*
 * Runs one area or picked-window capture in a QApplication that lives only for this call. The
 * TASGScreenCapture component is set not to minimise or wait and is given the overlays as its
 * selection hooks. Its result becomes a value: a picture, nothing when the user cancelled, or a
 * null image on failure.
 */
#include "cli/InteractiveGrab.h"

#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureObjectForm.h"
#include "capture/TCaptureRectForm.h"
#include "platform/Platform.h"

#include <QApplication>

namespace cli {

std::optional<QImage> grabInteractively(int& argc, char** argv, CaptureOptions::Mode mode) {
    QApplication application(argc, argv);
    capture::TASGScreenCapture component(platform::screenGrabber(), platform::windowSystem());
    // No window of ours is on the screen, and the caller has waited already.
    component.Minimize = false;
    component.Auto = false;
    component.Delay = 0;
    // These hooks decide which overlay GrabArea and GrabPickedWindow show.
    component.selectArea = [] { return capture::TCaptureRectForm::selectArea(platform::screenGrabber()); };
    component.pickWindow = [] { return capture::TCaptureObjectForm::pickWindow(); };
    const capture::CaptureResult result =
        mode == CaptureOptions::Mode::Area ? component.GrabArea() : component.GrabPickedWindow();
    switch (result.kind) {
    case capture::CaptureResult::Kind::Picture:
        // copy() gives the image its own pixels before the component and application go out of
        // scope.
        return result.bitmap.isNull() ? QImage() : result.bitmap.copy();
    case capture::CaptureResult::Kind::None:
        return std::nullopt;
    case capture::CaptureResult::Kind::Failed:
        break;
    }
    // Failed falls through to a null image, which the caller reports as a failed capture.
    return QImage();
}

} // namespace cli
