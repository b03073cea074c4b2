#include "app/Bindings.h"
#include "app/TFormMain.h"

namespace app {

void bindOverlayCommands(TFormMain&) {}

} // namespace app
