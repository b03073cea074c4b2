#pragma once

#include <QIcon>

namespace workspace {

// Tab icons of the image pages, by how the page was made:
// 0 screen, 1 active window, 2 area, 3 picked window, 5 file, 12 web page, 13 HTML file, 14 hotkey, 15 crop.
QIcon pageIcon(int index);

} // namespace workspace
