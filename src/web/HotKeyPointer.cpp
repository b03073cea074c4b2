/*
 * Grabs the primary screen and can stamp the current mouse pointer onto the picture. The pointer's
 * position is moved into the picture's coordinates before drawing.
 */
#include "web/HotKeyPointer.h"

#include "platform/Platform.h"

#include <QPainter>

namespace web {

PointerRecord ReadPointer() {
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    // With no cursor, or a null picture, an empty record is returned, and DrawPointer draws
    // nothing for it.
    if (!cursor || cursor->image.isNull()) return {};
    return {cursor->image, cursor->hotspot, cursor->position};
}

void DrawPointer(QImage& bitmap, const PointerRecord& pointer) {
    if (pointer.image.isNull() || bitmap.isNull()) return;
    QPainter painter(&bitmap);
    // The picture's corner is the position minus the hot spot: a pointer at (100,50) with hot spot
    // (4,4) is drawn from (96,46).
    painter.drawImage(pointer.pos - pointer.hotspot, pointer.image);
}

void DrawPointer(QImage& bitmap) {
    DrawPointer(bitmap, ReadPointer());
}

QImage GrabScreen(bool includePointer) {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    // The primary screen need not start at the root's corner; the pointer is placed relative to it.
    const QRect screen = grabber.screenRect();
    QImage bitmap = grabber.grab(screen);
    if (includePointer) {
        PointerRecord pointer = ReadPointer();
        // With a screen at (1920,0), a pointer at (2000,100) becomes (80,100) in the picture.
        pointer.pos -= screen.topLeft();
        DrawPointer(bitmap, pointer);
    }
    return bitmap;
}

} // namespace web
