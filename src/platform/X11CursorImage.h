#pragma once

#include "platform/CursorImage.h"

namespace platform {

// The pointer image through XFixes on Qt's X connection.
std::optional<CursorImage> x11CursorImage();

} // namespace platform
