// Writes the files made from the program's option table: the manual pages pixora(1) in English and
// Korean and the bash and zsh completions.
// Usage: pixora-usage-files OUTPUT_DIR VERSION DATE LIBEXEC_DIR
#include "cli/plain/Usage.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "pixora-usage-files: %s: cannot write\n", path.c_str());
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pixora-usage-files OUTPUT_DIR VERSION DATE LIBEXEC_DIR\n");
        return 2;
    }
    using namespace cli::usage;
    const std::string dir = argv[1], version = argv[2], date = argv[3], libexec = argv[4];
    const bool ok = write(dir + "/pixora.1", manualPage(Language::English, version, date, libexec)) &&
                    write(dir + "/pixora.ko.1", manualPage(Language::Korean, version, date, libexec)) &&
                    write(dir + "/pixora.bash", bashCompletion()) && write(dir + "/_pixora", zshCompletion());
    return ok ? 0 : 1;
}
