#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

// Synthetic pointer input for a scrolling capture, and the user's way to stop it. While the object
// lives, Esc pressed anywhere on the desktop is taken by it.
class ScrollInput {
public:
    virtual ~ScrollInput() = default;

    // False where no synthetic input reaches other programs (no X server, no XTest, a Wayland desktop's
    // own windows); whyUnavailable() says so in words for the user.
    virtual bool available() const = 0;
    virtual QString whyUnavailable() const { return {}; }

    virtual void movePointer(QPoint screenPos) = 0;
    virtual QPoint pointerPos() = 0;
    // Wheel steps at the pointer: positive scrolls the content down (towards its end), negative up.
    virtual void wheel(int steps) = 0;

    // Whether Esc was pressed since the last question; with `clicksToo`, also whether a mouse button
    // (left, middle or right) is held now.
    virtual bool stopRequested(bool clicksToo) = 0;

    // The rectangle of the window `id` on the screen, in screen pixels; nothing when there is no such
    // viewable window.
    virtual std::optional<QRect> windowArea(quint64 id) = 0;
};

} // namespace platform
