#pragma once

namespace platform::x11 {

// Blocks for `ms` milliseconds; the program's own events wait meanwhile. Esc is taken from every
// program on the desktop for that time: a press ends the wait early and answers false. Without a
// display, or when another program holds Esc, the wait simply runs its time.
bool waitUnlessEscape(int ms);

} // namespace platform::x11
