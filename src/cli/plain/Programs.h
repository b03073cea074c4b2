#pragma once

#include <string>

namespace cli {

// The program `name` that ships with this one: beside this executable, or in ../libexec/pixora/ from
// it once installed. Empty when neither exists.
std::string siblingProgram(const char* name);

// Replaces this process with `path`, with the same arguments. Returns only when that fails.
void replaceProcess(const std::string& path, int argc, char** argv);

} // namespace cli
