#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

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
    virtual QImage grabScreen() { return grab(screenRect()); }

    // Says that many grabs follow (a recording), so whatever pays only over many grabs is worth it.
    virtual void prepareForRepeatedGrabs() {}

    // Why the last grab gave no picture, in words for the user; empty when there is nothing more to
    // say than that the screen could not be read.
    virtual QString failureText() const { return {}; }

    // False where the desktop keeps other programs' windows from this one (Wayland): then no active
    // window, or no window under the pointer, may just mean one this program cannot know of.
    virtual bool seesEveryWindow() const { return true; }

    // Whether the desktop can ask the user itself which window or area to capture, and that question.
    // grabChosenByUser() gives a null image when the user chose nothing or the grab failed
    // (failureText() then tells which).
    virtual bool offersUserChoice() const { return false; }
    virtual QImage grabChosenByUser() { return {}; }
};

} // namespace platform
