/*
 * Runs a private PostgreSQL server for tests out of a temporary folder. shared() gives one
 * instance for the whole process and starts it if it is not running. start() runs initdb once with
 * a password file, then pg_ctl on a free local port. createDatabase() makes a new, uniquely named
 * database through an admin connection, and settings() describes how to reach it. Under root,
 * every server command runs as the user nobody through runuser, after the folders are handed to
 * that user. The destructor stops the server.
 */
#include "PgServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>

#include <atomic>
#include <pwd.h>
#include <unistd.h>

namespace {

// initdb and pg_ctl are taken from this folder only, not looked up on PATH.
const QString kBinDir = QStringLiteral("/usr/lib/postgresql/15/bin/");

// Listening on port 0 lets the system choose a free port. The probe closes as the function
// returns, so the server can take that port, unless another process takes it first, which start's
// retries allow for. Returns 0 if listening fails.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

bool asRoot() {
    return ::geteuid() == 0;
}

// Gives the server's user the folder (the server refuses folders others can read).
bool handOver(const QString& path) {
    // Not root: the server runs as the current user, who already owns the folders.
    if (!asRoot()) return true;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody && ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

} // namespace

// A failed start still returns the server, so callers check running(). A stopped server is started
// again on the next call.
PgServer& PgServer::shared() {
    static PgServer server;
    if (!server.running()) server.start();
    return server;
}

// Owner has full rights; group and others only execute, so the server's user can pass through to
// its subfolders without listing this one.
PgServer::PgServer() {
    // The temporary folder itself must be passable for the server's user.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                           QFileDevice::ExeOther);
}

PgServer::~PgServer() {
    stop();
}

QString PgServer::bin(const char* program) const {
    return kBinDir + QLatin1String(program);
}

// Under root the call becomes runuser -u nobody -- program args; otherwise the first element is
// the program and the rest its arguments. Output is merged so that error_ can keep its last 2000
// characters.
bool PgServer::run(const QStringList& command, int timeoutMs) {
    QStringList argv = command;
    if (asRoot())
        argv = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + argv;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_.path());
    process.start(asRoot() ? QStringLiteral("runuser") : argv.takeFirst(), argv);
    // On timeout the process is killed and given 2 s to end, so no server command is left behind.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        error_ = command.join(' ') + QStringLiteral(": timed out");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ =
            command.first() + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).right(2000);
        return false;
    }
    return true;
}

bool PgServer::start() {
    if (running_) return true;
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    const QString sockets = dir_.filePath(QStringLiteral("sockets"));
    // initdb runs only once per object, so a start after stop() reuses the existing data folder.
    if (!initialised_) {
        const QString passwordFile = dir_.filePath(QStringLiteral("password"));
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(kPassword) < 0) return false;
        file.close();
        QDir().mkpath(sockets);
        if (!handOver(passwordFile) || !handOver(sockets) || !handOver(dir_.path())) {
            error_ = QStringLiteral("cannot hand the folders to nobody");
            return false;
        }
        if (!run({bin("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser),
                  QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-A"),
                  QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
                 120000))
            return false;
        initialised_ = true;
    }
    // A port that turned out to be taken meanwhile: try another one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first attempt reuses the port of an earlier start, if there was one; later attempts,
        // or a first start with port_ still 0, ask freePort for a new port.
        port_ = port_ && attempt == 0 ? port_ : freePort();
        // -k puts the server's Unix socket in the private sockets folder. With -w and -t 60,
        // pg_ctl waits up to 60 s for the server to come up, inside the 90 s allowed for the run.
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c max_connections=120")
                                    .arg(port_)
                                    .arg(sockets);
        if (run({bin("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"),
                 dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                 QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")},
                90000)) {
            running_ = true;
            return true;
        }
    }
    // After three failed attempts, error_ holds the output of the last pg_ctl.
    return false;
}

bool PgServer::stop() {
    if (!running_) return true;
    // If pg_ctl stop fails, running_ stays true, so a later stop tries again.
    running_ =
        !run({bin("pg_ctl"), QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
              QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
             60000);
    return !running_;
}

QString PgServer::createDatabase() {
    // The counter is shared by every call and thread. Adding the process id keeps names apart
    // across processes using one server: the second call in process 4242 gives t_4242_2.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("t_%1_%2").arg(::getpid()).arg(++counter);
    // Each call uses its own Qt connection name, so calls running at the same time never share
    // one.
    const QString connectionName = QStringLiteral("pgserver-admin-") + name;
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QLatin1String(kUser));
        db.setPassword(QLatin1String(kPassword));
        if (db.open()) {
            QSqlQuery query(db);
            // The name is ours (digits and a prefix), not outside input.
            created = query.exec(QStringLiteral("CREATE DATABASE ") + name);
            if (!created) error_ = query.lastError().text();
        } else {
            error_ = db.lastError().text();
        }
        db.close();
    }
    // The block above ends db's lifetime first, because Qt's removeDatabase expects no
    // QSqlDatabase copy of the connection to remain.
    QSqlDatabase::removeDatabase(connectionName);
    // An empty name means failure, with the reason in error_.
    return created ? name : QString();
}

// Describes a plain TCP connection with TLS off. Whether the database exists is not checked here.
data::ServerSettings PgServer::settings(const QString& database) const {
    data::ServerSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port_;
    settings.database = database;
    settings.user = QLatin1String(kUser);
    settings.tlsMode = QStringLiteral("disable");
    return settings;
}
