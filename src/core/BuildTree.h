#pragma once

namespace core {

// The build writes this file beside the programs it makes (pixora, pixora-cli, pixora-gui). A program
// with it beside itself runs from its build tree and keeps the user's files in its own folder; an
// installed program never has it and keeps them under $XDG_DATA_HOME/pixora, even in a prefix the
// user may write (~/.local, or /usr/local for root), where they would mix with the programs.
constexpr const char* kBuildTreeMarker = "pixora-build-tree.txt";

} // namespace core
