#pragma once

#include <QString>
#include <QStringList>

namespace core {

// Where the program keeps its files. AppDir is the executable's folder when it is a writable build
// folder (core/BuildTree.h), else $XDG_DATA_HOME/pixora; "--app-dir DIR" overrides both.
class AppPaths {
public:
    // Decides AppDir from the command line and the executable's location. Call once at start.
    static void initialize(const QStringList& arguments);
    // The same with the executable's folder given (initialize() passes applicationDirPath()).
    static void initialize(const QStringList& arguments, const QString& executableDir);
    // For tests: use `dir` as AppDir.
    static void setAppDir(const QString& dir);

    static QString appDir();                      // no trailing separator
    static QString dataDir();                     // appDir() + "/Data"
    static QString captureImageFolder();          // appDir() + "/개별저장/캡쳐이미지"
    static QString captureTextFolder();           // appDir() + "/개별저장/캡쳐텍스트"
    static QString path(const QString& relative); // appDir() + "/" + relative
};

// Creates `path` with all missing parents. A trailing '/' is dropped first; paths shorter than
// 2 characters (the root) are never created. Returns false when a folder could not be made.
bool ForceFolder(const QString& path);

} // namespace core
