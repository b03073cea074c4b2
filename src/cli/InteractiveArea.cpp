#include "capture/TCaptureRectForm.h"
#include "cli/RecordCommand.h"
#include "platform/Platform.h"

#include <QApplication>

namespace cli {

std::optional<QRect> chooseAreaInteractively(int& argc, char** argv) {
    // The application stays for the recording that follows: the grabs use its X connection.
    if (!qApp) new QApplication(argc, argv);
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    capture::TCaptureRectForm form(grabber);
    if (form.ScreenCopy().isNull() || form.exec() != QDialog::Accepted) return std::nullopt;
    const QRect chosen = QRect(QPoint(form.StartX, form.StartY), QPoint(form.EndX, form.EndY)).normalized();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.translated(grabber.screenRect().topLeft());
}

} // namespace cli
