/*
 * Finds the sibling "pixora-gui" through siblingProgram, and either reports its path or replaces
 * this process with it; when that fails, it prints the reason and returns 127.
 */
#include "cli/FullProgram.h"

#include "cli/plain/Programs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

QString fullProgramPath() {
    return QString::fromLocal8Bit(siblingProgram("pixora-gui"));
}

int runFullProgram(int argc, char** argv) {
    const std::string path = siblingProgram("pixora-gui");
    if (!path.empty()) replaceProcess(path, argc, argv);
    // When a path was found, errno holds replaceProcess's failure.
    const QByteArray why = path.empty() ? QByteArray("pixora-gui 프로그램을 찾을 수 없습니다")
                                        : QString::fromLocal8Bit(std::strerror(errno)).toLocal8Bit();
    std::fprintf(stderr, "pixora: %s\n", why.constData());
    return 127;
}

} // namespace cli
