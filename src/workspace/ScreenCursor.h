#pragma once

#include <Qt>

namespace workspace {

// The program-wide pointer shape the workspace commands set while they work (hourglass, cross while
// dragging a band). Only the shape set here is ever removed, so other overrides stay as they are.
void setScreenCursor(Qt::CursorShape shape);
// Back to the default arrow.
void resetScreenCursor();
// The shape set here, or Qt::ArrowCursor when none is.
Qt::CursorShape screenCursor();

} // namespace workspace
