#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class GlobalHotkeys;
class WindowSystem;
} // namespace platform
namespace workspace {
class ImageWorkspace;
}

namespace web {

class TfmHotKeyCapture;

// The hotkey capture from outside: the user arranges the screen in other programs while this one is
// out of sight, then F11 takes the whole screen into a new page and Esc gives up.
class HotKeyCaptureCommand : public QObject {
    Q_OBJECT
public:
    HotKeyCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow,
                         platform::WindowSystem& windows, QObject* parent = nullptr);

    // The command itself (the caller has brought the captured-images tab forward): instructions, the
    // wait, and a page with icon 14 when F11 took a picture.
    void Sp17Click();

    // Hides the program and waits for F11 (the picture) or Esc (nothing). The keys are given back and
    // the program comes back to the front however the wait ends. When another program holds Esc or
    // F11 the user is told and nothing is waited for.
    std::optional<QImage> RunHotKeyCapture(bool includePointer);

    // Where the keys come from; the platform's global keys unless replaced.
    std::function<std::unique_ptr<platform::GlobalHotkeys>()> createHotkeys;
    // Runs for every hotkey window once it is made, before the wait (lets tests watch it).
    std::function<void(TfmHotKeyCapture&)> onWaitWindow;

    static constexpr int kPageIcon = 14;

private:
    workspace::ImageWorkspace& pages_;
    QWidget* mainWindow_;
    platform::WindowSystem& windows_;
};

} // namespace web
