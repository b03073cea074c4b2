#include "core/AppPaths.h"

#include "core/BuildTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

namespace {

QString& storedAppDir() {
    static QString dir;
    return dir;
}

QString normalized(const QString& dir) {
    QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

// "--app-dir DIR" or "--app-dir=DIR"; the last one given wins.
QString appDirArgument(const QStringList& arguments) {
    static const QString option = QStringLiteral("--app-dir");
    QString found;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == option && i + 1 < arguments.size())
            found = arguments.at(++i);
        else if (arg.startsWith(option + QLatin1Char('=')))
            found = arg.mid(option.size() + 1);
    }
    return found;
}

bool isWritableFolder(const QString& dir) {
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

// A program in its build tree keeps its files beside itself; an installed one never does, even in a
// prefix the user may write (~/.local, or /usr/local for root), where they would mix with programs.
bool isBuildTreeFolder(const QString& dir) {
    return QFileInfo(dir + QLatin1Char('/') + QLatin1String(kBuildTreeMarker)).isFile();
}

} // namespace

void AppPaths::initialize(const QStringList& arguments) {
    initialize(arguments, QCoreApplication::applicationDirPath());
}

void AppPaths::initialize(const QStringList& arguments, const QString& executableDir) {
    QString dir = appDirArgument(arguments);
    if (dir.isEmpty()) {
        if (!executableDir.isEmpty() && isBuildTreeFolder(executableDir) && isWritableFolder(executableDir))
            dir = executableDir;
        else
            dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/pixora");
    }
    dir = normalized(dir);
    ForceFolder(dir);
    storedAppDir() = dir;
}

void AppPaths::setAppDir(const QString& dir) {
    storedAppDir() = normalized(dir);
}

QString AppPaths::appDir() {
    return storedAppDir();
}

QString AppPaths::dataDir() {
    return appDir() + QStringLiteral("/Data");
}

QString AppPaths::captureImageFolder() {
    return appDir() + QStringLiteral("/개별저장/캡쳐이미지");
}

QString AppPaths::captureTextFolder() {
    return appDir() + QStringLiteral("/개별저장/캡쳐텍스트");
}

QString AppPaths::path(const QString& relative) {
    return appDir() + QLatin1Char('/') + relative;
}

bool ForceFolder(const QString& path) {
    QString dir = path;
    if (dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    // The root (now empty) and one-letter relative names are never created.
    if (dir.size() < 2) return dir.isEmpty() || QFileInfo(dir).isDir();
    if (QFileInfo(dir).isDir()) return true;
    // The parent keeps its trailing '/', which the recursion drops; since `dir` no longer ends
    // with '/', the parent is always shorter and the recursion ends.
    const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && !ForceFolder(dir.left(slash + 1))) return false;
    if (QDir().mkdir(dir)) return true;
    return QFileInfo(dir).isDir(); // made meanwhile, e.g. by "a//" naming the same folder twice
}

} // namespace core
