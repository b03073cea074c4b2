#pragma once

#include <QImage>
#include <QPoint>
#include <optional>

namespace platform {

// The pointer as the desktop shows it at this moment.
struct CursorImage {
    QImage image;             // Format_ARGB32_Premultiplied
    QPoint hotspot;           // pixel of `image` that sits on `position`
    QPoint position;          // pointer position in screen coordinates
    bool buttonsDown = false; // a mouse button is held (where the platform can tell)
};

// Nothing when the platform cannot tell (no X11, or a server without the XFixes extension).
std::optional<CursorImage> cursorImage();

} // namespace platform
