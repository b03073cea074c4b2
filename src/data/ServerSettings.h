#pragma once

#include <QString>

namespace data {

// Where a team keeps its tables: a PostgreSQL server. Lives in pixora.ini, section "TeamServer"
// (keys Host, Port, Database, User, TlsMode); the password never goes there but into the desktop's
// secret service. No host: the tables stay in the SQLite file of DataDir.
struct ServerSettings {
    static constexpr const char* kSection = "TeamServer";
    static constexpr int kDefaultPort = 5432;

    QString host;
    int port = kDefaultPort;
    QString database = QStringLiteral("pixora");
    QString user;
    // libpq's sslmode: disable, allow, prefer, require, verify-ca, verify-full.
    QString tlsMode = QStringLiteral("prefer");

    bool configured() const { return !host.trimmed().isEmpty(); }
    // "user@host:port/database", for messages (never the password).
    QString where() const;
    static bool validTlsMode(const QString& mode);

    // From the settings file at `iniPath`; odd values fall back to their defaults.
    static ServerSettings read(const QString& iniPath);
    bool write(const QString& iniPath) const;
};

} // namespace data
