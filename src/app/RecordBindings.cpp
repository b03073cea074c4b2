/*
 * Creates the screen recording command, supplies its area, window and open-as-page callbacks, and
 * binds RecordScreen1Execute to it.
 */
#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "capture/TCaptureObjectForm.h"
#include "capture/TCaptureRectForm.h"
#include "platform/Platform.h"
#include "record/ScreenRecordCommand.h"
#include "workspace/ImageWorkspace.h"

namespace app {

void bindRecordCommands(TFormMain& form) {
    auto* record =
        new record::ScreenRecordCommand(platform::screenGrabber(), platform::windowSystem(), &form, &form);
    record->chooseArea = [] { return capture::TCaptureRectForm::selectRect(platform::screenGrabber()); };
    record->pickWindow = [] { return capture::TCaptureObjectForm::pickWindow(); };
    // The images tab is shown and a new page made before the recorded picture is filled into it.
    record->openAsPage = [&form](const QImage& picture) {
        form.showImagesTab();
        form.pages().NewImagePage();
        // The icon of a whole-screen capture page.
        form.pages().FillImagePage(picture, 0);
    };
    form.commands.bind(Command::RecordScreen1Execute, [record] { record->RecordScreen1Execute(); });
}

} // namespace app
