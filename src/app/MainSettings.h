#pragma once

#include <QString>

namespace app {

// The main window's values kept in CapForm.ini, section "Config".
struct MainSettings {
    QString GrpName1, GrpName2, GrGyungro1, GrGyungro2;
    QString Garo = QStringLiteral("845"); // width, a decimal text
    QString Sero = QStringLiteral("653"); // height, a decimal text

    static QString fileName(); // AppDir + "/CapForm.ini"
    static MainSettings read();
    // Writes all six keys; false when the file could not be written.
    bool write() const;
};

} // namespace app
