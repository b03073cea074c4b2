#pragma once

// What the fuzz targets share: a Qt application object for code that needs one, and a scratch file
// for readers that take a path.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A GUI application on the offscreen platform (fonts, pictures, painting); made once.
inline void guiApplication() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

inline void coreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// A scratch folder for the whole run (in memory where the system offers one).
inline QString scratchFolder() {
    static QTemporaryDir* dir = [] {
        auto* made = QFile::exists(QStringLiteral("/dev/shm"))
                         ? new QTemporaryDir(QStringLiteral("/dev/shm/pixora-fuzz-XXXXXX"))
                         : new QTemporaryDir;
        if (!made->isValid()) {
            std::fprintf(stderr, "fuzz: no scratch folder\n");
            std::abort();
        }
        return made;
    }();
    return dir->path();
}

// Writes `bytes` to `name` in the scratch folder and returns its path.
inline QString scratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write the scratch file\n");
        std::abort();
    }
    return path;
}

// A broken promise of the code under test: reported and ended like a crash, so the input is saved.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fuzz: check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
