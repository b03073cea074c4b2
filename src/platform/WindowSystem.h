#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <chrono>
#include <optional>
#include <thread>

class QWidget;

namespace platform {

// Questions about the windows of the whole desktop, and hiding this program from it.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Rectangle of the active top-level window including its window-manager frame,
    // in screen coordinates; nothing when no window is active.
    virtual std::optional<QRect> activeWindowFrame() = 0;

    // Rectangle (screen coordinates) of the innermost viewable window under a screen point;
    // nothing when only the root window is there.
    virtual std::optional<QRect> windowRectAt(QPoint screenPos) = 0;

    // The top-level window (its frame, where a window manager draws one) under a screen point, as an id
    // for topLevelWindowRect(); nothing over the bare desktop or where windows cannot be known.
    virtual std::optional<quint64> topLevelWindowAt(QPoint) { return std::nullopt; }
    // Where that window is now (screen coordinates); nothing once it is closed or hidden. May be asked
    // from any thread.
    virtual std::optional<QRect> topLevelWindowRect(quint64) { return std::nullopt; }

    // Current pointer position in screen coordinates.
    virtual QPoint pointerPos() = 0;

    // Hides every visible top-level window of this program and returns once the X server has
    // unmapped them and the windows beneath had time to repaint. Returns the hidden windows.
    virtual QList<QWidget*> hideApplication() = 0;

    // Shows the windows again in the state they had; the first one is raised and activated.
    virtual void restoreApplication(const QList<QWidget*>& windows) = 0;

    // Blocks for `ms` milliseconds without running the program's event loop. Where the desktop
    // allows it, Esc pressed anywhere meanwhile ends the wait early and the answer is false.
    virtual bool waitUnlessEscape(int ms) {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
};

} // namespace platform
