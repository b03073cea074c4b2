#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace platform {

// Reads pixels of the screen as it shows them at this moment.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;

    // Size of the primary screen in pixels.
    virtual QSize screenSize() = 0;

    // Rectangle of the primary screen in root-window pixels; with several monitors it need not start
    // at (0,0).
    virtual QRect screenRect() { return QRect(QPoint(0, 0), screenSize()); }

    // Pixels of `rect` (screen coordinates) as a Format_RGB32 image that the caller owns.
    // Parts of `rect` outside the screen are left black. A null image means the grab failed.
    virtual QImage grab(const QRect& rect) = 0;

    // The whole primary screen.
    QImage grabScreen() { return grab(screenRect()); }
};

} // namespace platform
