#pragma once

#include "platform/CursorImage.h"
#include "platform/GlobalHotkeys.h"
#include "platform/PointerPicker.h"
#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"

#include <memory>

namespace platform {

// The implementations for this session's display: X11 when the application runs on xcb,
// otherwise null implementations that grab nothing and see no windows.
ScreenGrabber& screenGrabber();
WindowSystem& windowSystem();

// For a process that grabs without a Qt GUI application (the command-line capture): connects to
// $DISPLAY itself so that screenGrabber() and windowSystem() answer for X11. False when no X server
// can be reached. Call before the first use of either.
bool connectWithoutGuiApplication();

// New objects for one use each: without X11 a picker answers Unavailable and no key can be grabbed.
std::unique_ptr<PointerPicker> createPointerPicker();
std::unique_ptr<GlobalHotkeys> createGlobalHotkeys();

} // namespace platform
