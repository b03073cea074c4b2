#pragma once

#include "platform/GlobalHotkeys.h"
#include "platform/PointerPicker.h"
#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"

namespace platform {

// For platforms without X11 (the offscreen platform of tests, for one): nothing can be read from
// the screen and no other window is known, but the program's own windows still hide and show.
class NullScreenGrabber final : public ScreenGrabber {
public:
    QSize screenSize() override { return {}; }
    QImage grab(const QRect&) override { return {}; }
};

class NullWindowSystem final : public WindowSystem {
public:
    std::optional<QRect> activeWindowFrame() override { return std::nullopt; }
    std::optional<QRect> windowRectAt(QPoint) override { return std::nullopt; }
    QPoint pointerPos() override;
    QList<QWidget*> hideApplication() override;
    void restoreApplication(const QList<QWidget*>& windows) override;
};

class NullPointerPicker final : public PointerPicker {
public:
    PickResult pick(const MonoCursor&) override { return {}; }
    void cancel() override {}
};

class NullGlobalHotkeys final : public GlobalHotkeys {
public:
    using GlobalHotkeys::GlobalHotkeys;
    bool grab(Qt::Key) override { return false; }
    void release() override {}
    QList<Qt::Key> grabbedKeys() const override { return {}; }
};

} // namespace platform
