#pragma once

namespace web {

// Prepares the process for the web engine. Call before the first web view is made; later calls do
// nothing. Running as root, the engine's sandbox is switched off (it refuses to start otherwise).
// Pages are composited in software, so a page can be painted in one piece far beyond the size a
// graphics texture allows.
void prepareWebEngine();

} // namespace web
