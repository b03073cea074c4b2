#include "core/SiteAddresses.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace core {

QString SiteAddresses::settingsFile() {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty()) name = QStringLiteral("pixora");
    return core::AppPaths::path(name + QStringLiteral(".ini"));
}

QString SiteAddresses::setting(const QString& section, const QString& key, const QString& defaultValue) {
    return core::IniFile(settingsFile()).ReadString(section, key, defaultValue);
}

QString SiteAddresses::base() {
    return core::IniFile(settingsFile())
        .ReadString(QStringLiteral("Default"), QStringLiteral("Site"), QString())
        .trimmed();
}

QUrl SiteAddresses::make(const QString& relative) {
    QString root = base();
    if (root.isEmpty()) return {};
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    const QUrl url(root + relative);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
               ? url
               : QUrl();
}

} // namespace core
