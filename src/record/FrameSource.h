#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

namespace platform {
class ScreenGrabber;
class WindowSystem;
} // namespace platform

namespace record {

// Where the pictures of a recording come from. Called from the recording's capture thread only.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Size of every frame, fixed for the whole recording.
    virtual QSize frameSize() const = 0;
    // The screen's top left corner of the next frame (where the pointer is drawn from).
    virtual QPoint origin() const = 0;
    // The next picture (Format_RGB32, frameSize()); a null image ends the recording, and endText()
    // says why.
    virtual QImage grab() = 0;
    virtual QString endText() const { return {}; }
};

// A fixed rectangle of the screen (screen coordinates, device pixels).
std::unique_ptr<FrameSource> createScreenAreaSource(platform::ScreenGrabber& grabber, const QRect& area);

// The part `area` of a window that is followed as it moves: the recording keeps the window's place in
// the picture and ends, with a message, when the window closes. `window` is a top-level window of
// WindowSystem::topLevelWindowAt().
std::unique_ptr<FrameSource> createWindowSource(platform::ScreenGrabber& grabber,
                                                platform::WindowSystem& windows, quint64 window,
                                                const QRect& area);

} // namespace record
