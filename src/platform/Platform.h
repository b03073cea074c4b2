#pragma once

#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"

namespace platform {

// The implementations for this session's display: X11 when the application runs on xcb,
// otherwise null implementations that grab nothing and see no windows.
ScreenGrabber& screenGrabber();
WindowSystem& windowSystem();

} // namespace platform
