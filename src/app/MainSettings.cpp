/*
 * Reads and writes the main window's six text values in section "Config" of CapForm.ini under
 * AppDir. The values stay text both ways. Parsing the width and height is left to the caller.
 */
#include "app/MainSettings.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"

namespace app {

namespace {
const QString kConfig = QStringLiteral("Config");
}

QString MainSettings::fileName() {
    return core::AppPaths::path(QStringLiteral("CapForm.ini"));
}

MainSettings MainSettings::read() {
    const core::IniFile ini(fileName());
    MainSettings s;
    s.GrpName1 = ini.ReadString(kConfig, QStringLiteral("GrpName1"), QString());
    s.GrpName2 = ini.ReadString(kConfig, QStringLiteral("GrpName2"), QString());
    s.GrGyungro1 = ini.ReadString(kConfig, QStringLiteral("GrGyungro1"), QString());
    s.GrGyungro2 = ini.ReadString(kConfig, QStringLiteral("GrGyungro2"), QString());
    // Absent keys give width "845" and height "653", the same as the struct's defaults.
    s.Garo = ini.ReadString(kConfig, QStringLiteral("Garo"), QStringLiteral("845"));
    s.Sero = ini.ReadString(kConfig, QStringLiteral("Sero"), QStringLiteral("653"));
    return s;
}

bool MainSettings::write() const {
    core::IniFile ini(fileName());
    // The && chain stops at the first failed write, so the keys before it may already be written
    // when false comes back.
    return ini.WriteString(kConfig, QStringLiteral("GrpName1"), GrpName1) &&
           ini.WriteString(kConfig, QStringLiteral("GrpName2"), GrpName2) &&
           ini.WriteString(kConfig, QStringLiteral("GrGyungro1"), GrGyungro1) &&
           ini.WriteString(kConfig, QStringLiteral("GrGyungro2"), GrGyungro2) &&
           ini.WriteString(kConfig, QStringLiteral("Garo"), Garo) &&
           ini.WriteString(kConfig, QStringLiteral("Sero"), Sero);
}

} // namespace app
