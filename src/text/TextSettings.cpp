/*
 * Reads and writes the recognition and history keys of the shared settings file through IniFile.
 * load checks every value, so a missing or bad entry falls back to the struct's default instead of
 * reaching the engine or the history. save writes all four keys back.
 */
#include "text/TextSettings.h"

#include "core/IniFile.h"
#include "core/SiteAddresses.h"

#include <QRegularExpression>

namespace text {

namespace {
const QString kRecognition = QStringLiteral("Recognition");
const QString kHistory = QStringLiteral("History");
} // namespace

QString TextSettings::file() {
    return core::SiteAddresses::settingsFile();
}

TextSettings TextSettings::load() {
    const core::IniFile ini(file());
    TextSettings s;
    const QString languages =
        ini.ReadString(kRecognition, QStringLiteral("Languages"), s.languages).trimmed();
    // One to eight names of letters and underscores, joined by '+'. Example: "kor+eng" passes,
    // while "kor eng" or nine names fail and keep "kor+eng".
    static const QRegularExpression names(QStringLiteral("^[A-Za-z_]{1,32}(\\+[A-Za-z_]{1,32}){0,7}$"));
    if (names.match(languages).hasMatch()) s.languages = languages;
    const QString enabled =
        ini.ReadString(kHistory, QStringLiteral("Enabled"), QStringLiteral("1")).trimmed();
    s.historyEnabled =
        enabled != QLatin1String("0") && enabled.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    bool ok = false;
    const int days =
        ini.ReadString(kHistory, QStringLiteral("KeepDays"), QStringLiteral("0")).trimmed().toInt(&ok);
    // A value that does not parse, is negative or is above kMaxKeepDays keeps 0.
    if (ok && days >= 0 && days <= kMaxKeepDays) s.keepDays = days;
    const qint64 megabytes =
        ini.ReadString(kHistory, QStringLiteral("CacheMegabytes"), QString()).trimmed().toLongLong(&ok);
    // Example: 512 gives 512 MiB, and 8 gives 16 MiB because of kMinCacheBytes. A missing key
    // reads as empty, fails to parse and keeps the 2 GiB default.
    if (ok && megabytes > 0 && megabytes <= 1024LL * 1024 * 1024)
        s.cacheBytes = std::max(kMinCacheBytes, megabytes * 1024 * 1024);
    return s;
}

bool TextSettings::save() const {
    core::IniFile ini(file());
    // The chain stops at the first failed write, so the later keys are not written. The cache size
    // is stored in whole MiB, rounded down.
    return ini.WriteString(kRecognition, QStringLiteral("Languages"), languages) &&
           ini.WriteString(kHistory, QStringLiteral("Enabled"),
                           historyEnabled ? QStringLiteral("1") : QStringLiteral("0")) &&
           ini.WriteString(kHistory, QStringLiteral("KeepDays"), QString::number(keepDays)) &&
           ini.WriteString(kHistory, QStringLiteral("CacheMegabytes"),
                           QString::number(cacheBytes / (1024 * 1024)));
}

} // namespace text
