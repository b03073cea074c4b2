// Writes the arguments it was started with, one per line (UTF-8), to the file named by
// PIXORA_RECORD_ARGS, completing it by a rename so a reader never sees half of it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* target = std::getenv("PIXORA_RECORD_ARGS");
    if (!target) return 2;
    const std::string temp = std::string(target) + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    if (std::fclose(f) != 0) return 4;
    return std::rename(temp.c_str(), target) == 0 ? 0 : 5;
}
