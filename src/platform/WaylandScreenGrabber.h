#pragma once

#include "platform/PortalScreenshot.h"
#include "platform/ScreenGrabber.h"

namespace platform {

// The screen of a Wayland desktop, where the program runs as an X11 client of the desktop's X server
// (XWayland) or as a native Wayland client. No client may read the screen there: the X root window
// is all black. Pictures come from the desktop portal instead.
//
// A rectangle that is exactly an X11 program's top-level window is read from that window's own
// contents (the X server still has them, and it is quick); a result that comes back all black counts
// as failed and the portal is asked after all.
class WaylandScreenGrabber final : public ScreenGrabber {
public:
    WaylandScreenGrabber();

    QSize screenSize() override;
    QImage grab(const QRect& rect) override;
    QString failureText() const override { return failureText_; }
    bool seesEveryWindow() const override { return false; }
    bool offersUserChoice() const override { return desktopAsksUser_; }
    QImage grabChosenByUser() override;

    // Whether the last picture came from the portal (false: from an X11 window of its own).
    bool lastFromPortal() const { return lastFromPortal_; }

private:
    QImage grabX11Window(const QRect& rect);
    QImage portalPicture(bool interactive);

    QString failureText_;
    bool desktopAsksUser_ = false;
    bool lastFromPortal_ = false;
};

// True when this program's X server is the compatibility server of a Wayland desktop.
bool onXWayland();

// True when the desktop session is a Wayland one (from the session's environment).
bool waylandSession();

} // namespace platform
