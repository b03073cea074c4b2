#include "core/SiteAddresses.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

// Earlier versions kept settings in files of their own: the window program in a file named after its
// executable, text recognition in "Text.ini". What such a file holds and pixora.ini lacks moves over
// once; the file is then renamed out of the way, so it is never read or written again (a failed write
// leaves it for the next start).
void takeOverLeftoverSettings(const QString& settings, const QString& leftoverName) {
    const QString leftover = core::AppPaths::path(leftoverName);
    if (!QFileInfo(leftover).isFile()) return;
    const IniFile from(leftover);
    IniFile to(settings);
    static const QString kMissing = QStringLiteral("\x01missing");
    bool complete = true;
    for (const QString& section : from.ReadSections())
        for (const QString& key : from.ReadSection(section))
            if (to.ReadString(section, key, kMissing) == kMissing)
                complete = to.WriteString(section, key, from.ReadString(section, key, QString())) && complete;
    if (!complete) return;
    QFile::remove(leftover + QStringLiteral(".old"));
    QFile::rename(leftover, leftover + QStringLiteral(".old"));
}

} // namespace

QString SiteAddresses::settingsFile() {
    const QString file = core::AppPaths::path(QStringLiteral("pixora.ini"));
    takeOverLeftoverSettings(file, QStringLiteral("pixora-gui.ini"));
    takeOverLeftoverSettings(file, QStringLiteral("Text.ini"));
    return file;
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
