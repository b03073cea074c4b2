/*
 * Loads and saves the messaging gateway settings and the scrambler numbers as keys of one section
 * of the program's settings file. read() starts from a default-constructed value and overrides
 * each field from the file, with numbers range-checked by readNumber; write() puts every field
 * back as text. ScrambleKey uses the same file, section and number reader, so the two types can be
 * read or written in any order.
 */
#include "messaging/GatewaySettings.h"

#include "core/IniFile.h"
#include "core/SiteAddresses.h"

namespace messaging {

namespace {

QString readText(const core::IniFile& ini, const char* key, const QString& fallback) {
    const QString value = ini.ReadString(GatewaySettings::section(), QLatin1String(key), fallback).trimmed();
    return value;
}

// The text is trimmed first; a value that is missing, not an integer or outside low..high gives
// the fallback. Example: TimeoutMs "50" is below 100 and reads as the default 20000, and
// ReportPort "70000" reads as 0.
int readNumber(const core::IniFile& ini, const char* key, int fallback, int low, int high) {
    bool ok = false;
    const int value = readText(ini, key, QString()).toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

QString GatewaySettings::settingsFile() {
    return core::SiteAddresses::settingsFile();
}

GatewaySettings GatewaySettings::read() {
    const core::IniFile ini(settingsFile());
    GatewaySettings s;
    // d holds the declared defaults, so each key's fallback comes from one place.
    const GatewaySettings d;
    // An explicitly empty address switches that gateway off, so only a missing key takes the default.
    s.SmsUrl = ini.ReadString(section(), QStringLiteral("SmsUrl"), d.SmsUrl).trimmed();
    s.MmsUrl = ini.ReadString(section(), QStringLiteral("MmsUrl"), d.MmsUrl).trimmed();
    s.PageUrl = readText(ini, "PageUrl", d.PageUrl);
    s.Account = readText(ini, "Account", d.Account);
    s.ReportPort = readNumber(ini, "ReportPort", d.ReportPort, 0, 65535);
    s.ConnectTimeoutMs = readNumber(ini, "ConnectTimeoutMs", d.ConnectTimeoutMs, 100, 600000);
    s.TimeoutMs = readNumber(ini, "TimeoutMs", d.TimeoutMs, 100, 600000);
    s.CaFile = readText(ini, "CaFile", d.CaFile);
    s.PartnerCode = readText(ini, "PartnerCode", d.PartnerCode);
    return s;
}

bool GatewaySettings::write() const {
    core::IniFile ini(settingsFile());
    bool ok = ini.WriteString(section(), QStringLiteral("SmsUrl"), SmsUrl);
    // Each WriteString call stands before "&& ok", so one failed key never stops the later keys
    // from being written; the result is false if any of them failed.
    ok = ini.WriteString(section(), QStringLiteral("MmsUrl"), MmsUrl) && ok;
    ok = ini.WriteString(section(), QStringLiteral("PageUrl"), PageUrl) && ok;
    ok = ini.WriteString(section(), QStringLiteral("Account"), Account) && ok;
    ok = ini.WriteString(section(), QStringLiteral("ReportPort"), QString::number(ReportPort)) && ok;
    ok = ini.WriteString(section(), QStringLiteral("ConnectTimeoutMs"), QString::number(ConnectTimeoutMs)) &&
         ok;
    ok = ini.WriteString(section(), QStringLiteral("TimeoutMs"), QString::number(TimeoutMs)) && ok;
    ok = ini.WriteString(section(), QStringLiteral("CaFile"), CaFile) && ok;
    ok = ini.WriteString(section(), QStringLiteral("PartnerCode"), PartnerCode) && ok;
    return ok;
}

ScrambleKey ScrambleKey::read() {
    const core::IniFile ini(GatewaySettings::settingsFile());
    const ScrambleKey d;
    ScrambleKey k;
    // The range 0..65535 keeps the quint16 casts from wrapping; an out-of-range value takes the
    // default instead.
    k.Multiplier = quint16(readNumber(ini, "ScrambleM", d.Multiplier, 0, 65535));
    k.Addend = quint16(readNumber(ini, "ScrambleA", d.Addend, 0, 65535));
    k.Start = quint16(readNumber(ini, "ScrambleKey", d.Start, 0, 65535));
    return k;
}

bool ScrambleKey::write() const {
    core::IniFile ini(GatewaySettings::settingsFile());
    const QString s = GatewaySettings::section();
    bool ok = ini.WriteString(s, QStringLiteral("ScrambleM"), QString::number(Multiplier));
    ok = ini.WriteString(s, QStringLiteral("ScrambleA"), QString::number(Addend)) && ok;
    ok = ini.WriteString(s, QStringLiteral("ScrambleKey"), QString::number(Start)) && ok;
    return ok;
}

} // namespace messaging
