/*
 * Reads and writes the recording choices as key-value strings in one section of the settings file.
 * Each enum is stored as a lowercase word whose position in its word list equals the enum's value,
 * and each flag is stored as "1" or "0". read() starts from the struct's defaults and overwrites a
 * field only when its stored text is understood, so a missing or odd key keeps the default.
 * write() stores the keys in a fixed order.
 */
#include "record/RecordSettings.h"

#include "core/IniFile.h"
#include "core/SiteAddresses.h"

#include <QStringList>

namespace record {

namespace {

const QString kSection = QStringLiteral("Record");

// Each key once: its name and the words it may hold, in the order of the enum it stands for.
const QString kSource = QStringLiteral("Source");
const QStringList kSourceWords = {QStringLiteral("screen"), QStringLiteral("area"), QStringLiteral("window")};
const QString kFormat = QStringLiteral("Format");
const QStringList kFormatWords = {QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("gif")};
const QString kQuality = QStringLiteral("Quality");
const QStringList kQualityWords = {QStringLiteral("low"), QStringLiteral("normal"), QStringLiteral("high")};
const QString kFps = QStringLiteral("Fps");
const QString kPointer = QStringLiteral("Pointer");
const QString kClicks = QStringLiteral("Clicks");
const QString kCountdown = QStringLiteral("Countdown");

template <typename E>
E word(const core::IniFile& ini, const QString& key, const QStringList& words, E fallback) {
    // The text is trimmed and lowercased, and its index is cast straight to the enum, so each list
    // must follow its enum's order: "  WebM " becomes "webm", index 1, E(1), while an empty or
    // unknown text gives -1 and the fallback.
    const qsizetype i = words.indexOf(ini.ReadString(kSection, key, QString()).trimmed().toLower());
    return i < 0 ? fallback : E(i);
}

bool flag(const core::IniFile& ini, const QString& key, bool fallback) {
    const QString v = ini.ReadString(kSection, key, QString()).trimmed();
    // Only the exact texts "1" and "0" count after trimming; "true" or "yes" keep the fallback.
    if (v == QLatin1String("1")) return true;
    if (v == QLatin1String("0")) return false;
    return fallback;
}

} // namespace

RecordSettings RecordSettings::read() {
    const core::IniFile ini(core::SiteAddresses::settingsFile());
    RecordSettings s;
    s.source = word(ini, kSource, kSourceWords, s.source);
    s.format = word(ini, kFormat, kFormatWords, s.format);
    s.quality = word(ini, kQuality, kQualityWords, s.quality);
    bool ok = false;
    const int fps = ini.ReadString(kSection, kFps, QString()).trimmed().toInt(&ok);
    // Text that is not a number, or a number outside kMinFps to kMaxFps, keeps the default rate.
    if (ok && fps >= kMinFps && fps <= kMaxFps) s.fps = fps;
    s.pointer = flag(ini, kPointer, s.pointer);
    s.clicks = flag(ini, kClicks, s.clicks);
    s.countdown = flag(ini, kCountdown, s.countdown);
    return s;
}

bool RecordSettings::write() const {
    core::IniFile ini(core::SiteAddresses::settingsFile());
    const auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // The && chain stops at the first failed write and returns false, so the keys after it are
    // left unwritten.
    return ini.WriteString(kSection, kSource, kSourceWords.at(int(source))) &&
           ini.WriteString(kSection, kFormat, kFormatWords.at(int(format))) &&
           ini.WriteString(kSection, kQuality, kQualityWords.at(int(quality))) &&
           ini.WriteString(kSection, kFps, QString::number(fps)) &&
           ini.WriteString(kSection, kPointer, bit(pointer)) &&
           ini.WriteString(kSection, kClicks, bit(clicks)) &&
           ini.WriteString(kSection, kCountdown, bit(countdown));
}

} // namespace record
