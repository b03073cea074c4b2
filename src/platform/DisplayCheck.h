#pragma once

#include <QString>

namespace platform {

// Call before the application object exists, after preferX11OnWaylandDesktops(). Empty when the GUI
// can start on this session's display; otherwise, in one line, why not (Qt itself would abort).
// A platform named in QT_QPA_PLATFORM other than xcb is left to Qt.
QString displayProblem();

} // namespace platform
