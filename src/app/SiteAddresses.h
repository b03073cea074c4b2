#pragma once

#include <QString>
#include <QUrl>

namespace app {

// The maker's web site. Its base address lives in the program's own settings file
// (AppDir/pixora.ini, section "Default", key "Site"); with no address set there is no update check
// and no web page of the maker is opened.
class SiteAddresses {
public:
    static QString settingsFile(); // AppDir + "/" + executable base name + ".ini"
    static QString base();         // empty when not set

    static QUrl updateMarker() { return make(QStringLiteral("update/Pixora607.txt")); }
    static QUrl updatePage() { return make(QStringLiteral("update/")); }
    static QUrl guidePage() { return make(QStringLiteral("guide/Pixora607.html")); }
    static QUrl usageNotice() { return make(QStringLiteral("guide/Sayong.txt")); }
    static QUrl homePage() { return make(QString()); }

private:
    static QUrl make(const QString& relative);
};

} // namespace app
