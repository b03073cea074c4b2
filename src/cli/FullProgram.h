#pragma once

#include <QString>

namespace cli {

// The program with the main window and the overlays: "pixora-gui" beside this executable, or
// ../libexec/pixora/pixora-gui from it once installed. Empty when neither exists.
QString fullProgramPath();

// Replaces this process with the full program, with the same arguments. Returns only when that
// fails, with an exit status after a message.
int runFullProgram(int argc, char** argv);

} // namespace cli
