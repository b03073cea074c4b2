#pragma once

#include <QIcon>
#include <QPixmap>

namespace app {

// The program's icon (resources/icons, drawn by tools/app_icon): every window's icon, the mark
// on the splash and the About box's picture. The desktop entry names it "pixora".
QIcon appIcon();
// The icon at `size` x `size` pixels, from the nearest drawn size.
QPixmap appIconPixmap(int size);

} // namespace app
