#pragma once

#include <QString>

namespace text {

// The settings of text recognition and the capture history, sections [Recognition] and [History] of the
// one settings file (AppDir/pixora.ini) that the window program and the command line share; a Text.ini
// of earlier versions is taken over once. Each key, its section and its default are here only.
struct TextSettings {
    static constexpr qint64 kDefaultCacheBytes = 2LL * 1024 * 1024 * 1024;
    static constexpr qint64 kMinCacheBytes = 16LL * 1024 * 1024;
    static constexpr int kMaxKeepDays = 36500;

    QString languages = QStringLiteral("kor+eng"); // [Recognition] Languages: trained data joined by '+'
    bool historyEnabled = true;                    // [History] Enabled
    int keepDays = 0;                              // [History] KeepDays: 0 keeps captures for good
    qint64 cacheBytes = kDefaultCacheBytes;        // [History] CacheMegabytes: pictures kept at most

    static QString file();
    // Reads the file; a missing file, key or an odd value gives that key's default.
    static TextSettings load();
    // False when the file could not be written (the old file stays).
    bool save() const;
};

} // namespace text
