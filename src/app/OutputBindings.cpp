#include "app/Bindings.h"
#include "app/TFormMain.h"

namespace app {

void bindOutputCommands(TFormMain&) {}

} // namespace app
