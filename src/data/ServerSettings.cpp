/*
 * Reads and writes the TeamServer section of the settings file, and formats a server's location
 * for messages.
 */
#include "data/ServerSettings.h"

#include "core/IniFile.h"

#include <QStringList>

namespace data {

namespace {

const QString kSectionName = QString::fromLatin1(ServerSettings::kSection);

} // namespace

QString ServerSettings::where() const {
    // User u, host h, port 5432 and database pixora give "u@h:5432/pixora".
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

bool ServerSettings::validTlsMode(const QString& mode) {
    // The match is exact, so callers must lowercase first, as read does.
    static const QStringList modes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    return modes.contains(mode);
}

ServerSettings ServerSettings::read(const QString& iniPath) {
    const core::IniFile ini(iniPath);
    ServerSettings settings;
    settings.host = ini.ReadString(kSectionName, QStringLiteral("Host"), QString()).trimmed();
    bool ok = false;
    const int port = ini.ReadString(kSectionName, QStringLiteral("Port"), QString()).trimmed().toInt(&ok);
    // A port that does not parse, or lies outside 1 to 65535, keeps the default. For example,
    // "70000" or "abc" reads as 5432.
    if (ok && port > 0 && port < 65536) settings.port = port;
    const QString database = ini.ReadString(kSectionName, QStringLiteral("Database"), QString()).trimmed();
    // An empty database name or an unknown TLS mode likewise keeps its default. Host and user are
    // taken as read, even when empty.
    if (!database.isEmpty()) settings.database = database;
    settings.user = ini.ReadString(kSectionName, QStringLiteral("User"), QString()).trimmed();
    const QString tls =
        ini.ReadString(kSectionName, QStringLiteral("TlsMode"), QString()).trimmed().toLower();
    if (validTlsMode(tls)) settings.tlsMode = tls;
    return settings;
}

bool ServerSettings::write(const QString& iniPath) const {
    core::IniFile ini(iniPath);
    // Writing stops at the first key that fails, and the keys before it stay written. The password
    // is never among them.
    return ini.WriteString(kSectionName, QStringLiteral("Host"), host) &&
           ini.WriteString(kSectionName, QStringLiteral("Port"), QString::number(port)) &&
           ini.WriteString(kSectionName, QStringLiteral("Database"), database) &&
           ini.WriteString(kSectionName, QStringLiteral("User"), user) &&
           ini.WriteString(kSectionName, QStringLiteral("TlsMode"), tlsMode);
}

} // namespace data
