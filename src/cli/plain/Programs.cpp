/*
 * Finds companion executables next to this one or in its libexec folder, and replaces the process
 * with one of them.
 */
#include "cli/plain/Programs.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace cli {

std::string siblingProgram(const char* name) {
    char self[PATH_MAX];
    if (!::realpath("/proc/self/exe", self)) return {};
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    // Both paths start from the resolved /proc/self/exe, so running this program through a symlink
    // still finds its real folder.
    for (const std::string& candidate : {dir + "/" + name, dir + "/../libexec/pixora/" + name}) {
        char resolved[PATH_MAX];
        if (::access(candidate.c_str(), X_OK) == 0 && ::realpath(candidate.c_str(), resolved))
            return resolved;
    }
    return {};
}

void replaceProcess(const std::string& path, int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    ::execv(path.c_str(), args.data());
}

} // namespace cli
