#include "app/Bindings.h"
#include "app/TFormMain.h"

namespace app {

void bindWorkspaceCommands(TFormMain&) {}

} // namespace app
