#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

namespace platform {
class ScreenGrabber;
class WindowSystem;
} // namespace platform

namespace capture {

// What a capture operation produced.
struct CaptureResult {
    enum class Kind {
        Picture, // `bitmap` holds the picture (possibly empty: an area dragged the wrong way)
        None,    // the user left an overlay without confirming, or cancelled the delay with Esc
        Failed   // no window to capture, or the pixels could not be read
    };
    Kind kind = Kind::None;
    QImage bitmap;

    bool isPicture() const { return kind == Kind::Picture; }
};

// Takes screen pictures: the whole screen, the active window, a window picked with the mouse or a
// dragged area. Every operation can first hide the program and wait, and can put the result on the
// clipboard too.
class TASGScreenCapture : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Auto MEMBER Auto)
    Q_PROPERTY(int Delay MEMBER Delay)
    Q_PROPERTY(bool Minimize MEMBER Minimize)
    Q_PROPERTY(QString Version READ Version STORED false)
public:
    TASGScreenCapture(platform::ScreenGrabber& grabber, platform::WindowSystem& windows,
                      QObject* parent = nullptr);

    bool Auto = true;     // copy every successful capture to the clipboard as well
    int Delay = 500;      // milliseconds to wait before the screen is read (0 or less: no wait)
    bool Minimize = true; // hide the program while capturing
    QString Version() const { return QStringLiteral("TASGScreenCapture v1.0"); }

    // The overlays that let the user choose. `selectArea` shows the area overlay and returns its
    // AreaBitmap when confirmed (an empty image for a drag towards the upper left), nothing when left.
    // `pickWindow` shows the window-picking overlay and tells whether the user confirmed a window.
    std::function<std::optional<QImage>()> selectArea;
    std::function<bool()> pickWindow;

    CaptureResult GrabDesktop();
    CaptureResult GrabActiveWindow();
    CaptureResult GrabPickedWindow();
    CaptureResult GrabArea();
    void CopyToClipboard();

    const QImage& LastCapture() const { return lastCapture_; }

signals:
    void OnCapture(QObject* sender);

private:
    // The frame shared by every operation: hide, wait, do the work, copy, clipboard, notify, restore.
    CaptureResult runCapture(const std::function<CaptureResult()>& work);
    // False when the user cancelled the wait (Esc while the program was hidden).
    bool wait() const;

    platform::ScreenGrabber& grabber_;
    platform::WindowSystem& windows_;
    QImage lastCapture_;
};

} // namespace capture
