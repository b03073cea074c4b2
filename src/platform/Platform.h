#pragma once

#include "platform/CursorImage.h"
#include "platform/GlobalHotkeys.h"
#include "platform/PointerPicker.h"
#include "platform/ScreenGrabber.h"
#include "platform/ScrollInput.h"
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

// Synthetic wheel input and the stop keys of a scrolling capture (see ScrollInput.h).
std::unique_ptr<ScrollInput> createScrollInput();

// Call before the application object exists. On a Wayland desktop that offers an X11 server
// (XWayland), the program stays an X11 client there (Qt would otherwise choose a native Wayland
// window), so its windows, overlays and window queries work as on any X11 desktop. An explicit
// QT_QPA_PLATFORM is left alone.
void preferX11OnWaylandDesktops();

// True on a Wayland desktop (natively or through its X11 compatibility server): the screen is read
// through the desktop portal and other programs' windows and keys are out of reach.
bool waylandDesktop();

} // namespace platform
