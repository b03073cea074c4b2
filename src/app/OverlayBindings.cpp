/*
 * Gives the screen capture its area-selection and window-picking callbacks and creates the hot-key
 * capture command that Sp17 relays to.
 */
#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureObjectForm.h"
#include "capture/TCaptureRectForm.h"
#include "platform/Platform.h"
#include "web/HotKeyCaptureCommand.h"

namespace app {

void bindOverlayCommands(TFormMain& form) {
    capture::TASGScreenCapture& capture = form.ASGScreenCapture1();
    // Both callbacks call static capture-form functions, so they capture nothing from the form.
    capture.selectArea = [] { return capture::TCaptureRectForm::selectArea(platform::screenGrabber()); };
    capture.pickWindow = [] { return capture::TCaptureObjectForm::pickWindow(); };

    auto* hotKeys = new web::HotKeyCaptureCommand(form.pages(), &form, platform::windowSystem(), &form);
    hotKeys->setObjectName(QStringLiteral("HotKeyCapture"));
    form.relay(Command::Sp17, [hotKeys] { hotKeys->Sp17Click(); });
}

} // namespace app
