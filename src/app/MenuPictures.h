#pragma once

#include "app/CommandTable.h"

#include <QIcon>

namespace app {

// The small picture of a menu item (resources/menu, one consistent 16 x 16 set); a null icon for
// commands that have no menu item.
QIcon menuPicture(Command command);

} // namespace app
