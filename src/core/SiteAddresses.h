#pragma once

#include <QString>
#include <QUrl>

namespace core {

// The maker's web site. Its base address lives in the program's own settings file
// (AppDir/pixora.ini, section "Default", key "Site"); with no address set there is no update check
// and the maker's pages that ship with the program (AppDir/guide) stand in for the site's.
class SiteAddresses {
public:
    // AppDir + "/pixora.ini", the one settings file of every program of the product.
    static QString settingsFile();
    static QString base(); // empty when not set

    static QUrl updateMarker() { return make(QStringLiteral("update/Pixora607.txt")); }
    static QUrl updatePage() { return make(QStringLiteral("update/")); }
    static QUrl guidePage() { return make(QStringLiteral("guide/Pixora607.html")); }
    static QUrl usageNotice() { return make(QStringLiteral("guide/Sayong.txt")); }
    static QUrl homePage() { return make(QString()); }
    // A page of the maker's site by its path ("/Pixora60.htm"); empty when no address is set.
    static QUrl sitePage(const QString& path) {
        return make(path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
    }
    // A value of the program's own settings file.
    static QString setting(const QString& section, const QString& key, const QString& defaultValue = {});

private:
    static QUrl make(const QString& relative);
};

} // namespace core
