/*
 * Reports the pointer through Qt's cursor position, and hides or restores only the program's own
 * shown top-level widgets, returning the hidden list for restoreApplication().
 */
#include "platform/NullPlatform.h"

#include "platform/AppWindows.h"

#include <QCursor>

namespace platform {

QPoint NullWindowSystem::pointerPos() {
    return QCursor::pos();
}

QList<QWidget*> NullWindowSystem::hideApplication() {
    const QList<QWidget*> windows = appwindows::shownTopLevels();
    appwindows::hide(windows);
    return windows;
}

void NullWindowSystem::restoreApplication(const QList<QWidget*>& windows) {
    appwindows::restore(windows);
}

} // namespace platform
