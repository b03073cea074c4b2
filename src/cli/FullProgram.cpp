#include "cli/FullProgram.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace cli {

QString fullProgramPath() {
    const QString dir =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    for (const QString& candidate :
         {dir + QStringLiteral("/pixora-gui"), dir + QStringLiteral("/../libexec/pixora/pixora-gui")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
    }
    return {};
}

int runFullProgram(int argc, char** argv) {
    const QByteArray path = fullProgramPath().toLocal8Bit();
    if (!path.isEmpty()) {
        std::vector<char*> args(argv, argv + argc);
        args.push_back(nullptr);
        ::execv(path.constData(), args.data());
    }
    const QByteArray why = path.isEmpty() ? QByteArray("pixora-gui 프로그램을 찾을 수 없습니다")
                                          : QString::fromLocal8Bit(std::strerror(errno)).toLocal8Bit();
    std::fprintf(stderr, "pixora: %s\n", why.constData());
    return 127;
}

} // namespace cli
