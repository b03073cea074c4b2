/*
 * Reads the site root from the Site entry of the Default section in an ini file named after the
 * executable, and joins relative paths onto it. It returns an empty URL when no root is set or
 * when the result is not a valid http or https address.
 */
#include "app/SiteAddresses.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

QString SiteAddresses::settingsFile() {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty()) name = QStringLiteral("pixora");
    return core::AppPaths::path(name + QStringLiteral(".ini"));
}

QString SiteAddresses::base() {
    return core::IniFile(settingsFile())
        .ReadString(QStringLiteral("Default"), QStringLiteral("Site"), QString())
        .trimmed();
}

QUrl SiteAddresses::make(const QString& relative) {
    QString root = base();
    if (root.isEmpty()) return {};
    // Adds the separator so that a root ending in /app and the relative x.htm give /app/x.htm, not
    // /appx.htm.
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    const QUrl url(root + relative);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
               ? url
               : QUrl();
}

} // namespace app
