#include "web/HotKeyPointer.h"

#include "platform/Platform.h"

#include <QPainter>

namespace web {

PointerRecord ReadPointer() {
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    if (!cursor || cursor->image.isNull()) return {};
    return {cursor->image, cursor->hotspot, cursor->position};
}

void DrawPointer(QImage& bitmap, const PointerRecord& pointer) {
    if (pointer.image.isNull() || bitmap.isNull()) return;
    QPainter painter(&bitmap);
    painter.drawImage(pointer.pos - pointer.hotspot, pointer.image);
}

void DrawPointer(QImage& bitmap) {
    DrawPointer(bitmap, ReadPointer());
}

QImage GrabScreen(bool includePointer) {
    QImage bitmap = platform::screenGrabber().grabScreen();
    if (includePointer) DrawPointer(bitmap);
    return bitmap;
}

} // namespace web
