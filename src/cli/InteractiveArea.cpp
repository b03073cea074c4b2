#include "capture/TCaptureRectForm.h"
#include "cli/RecordCommand.h"
#include "platform/Platform.h"

#include <QApplication>

namespace cli {

std::optional<QRect> chooseAreaInteractively(int& argc, char** argv) {
    // The application stays for the recording that follows: the grabs use its X connection.
    if (!qApp) new QApplication(argc, argv);
    return capture::TCaptureRectForm::selectRect(platform::screenGrabber());
}

} // namespace cli
