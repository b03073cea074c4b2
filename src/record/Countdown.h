#pragma once

#include <QRect>

namespace record {

// Shows 3, 2, 1 over the middle of `area` (screen device pixels), one second each, and takes the
// window away before returning so it is in no frame. False when the user pressed Esc meanwhile.
bool runCountdown(const QRect& area);

} // namespace record
