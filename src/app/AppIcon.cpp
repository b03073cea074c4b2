/*
 * Builds the program's icon from seven drawn PNG sizes and renders it at requested sizes.
 */
#include "app/AppIcon.h"

namespace app {

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/pixora-%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap appIconPixmap(int size) {
    return appIcon().pixmap(size, size);
}

} // namespace app
