#pragma once

#include <memory>

class QApplication;

namespace app {

class TFormMain;

// The start-up sequence: splash, application title, the long-lived windows, the splash gate.
// Returns the main window, not yet shown.
std::unique_ptr<TFormMain> startUp(QApplication& application, int splashMilliseconds = 4000);

} // namespace app
