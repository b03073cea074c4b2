#pragma once

#include "data/ServerSettings.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private PostgreSQL 15 for tests and benchmarks: initdb and pg_ctl from Debian's packages, run as
// the unprivileged user "nobody" when we are root (the server refuses to run as root), with a data
// folder and socket folder of its own, listening on a free loopback port, password login required.
// Stopped and removed when the object goes.
class PgServer {
public:
    static constexpr const char* kUser = "pixora";
    static constexpr const char* kPassword = "pixora-test-password";

    // One server per process, started on first use.
    static PgServer& shared();

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // initdb (first time only) and start; false with error() on failure.
    bool start();
    // Fast shutdown; connections are cut.
    bool stop();
    bool restart() { return stop() && start(); }
    bool running() const { return running_; }
    const QString& error() const { return error_; }
    int port() const { return port_; }

    // A new, empty database owned by kUser; its name.
    QString createDatabase();
    // Settings that reach `database` on this server (TLS off on loopback).
    data::ServerSettings settings(const QString& database) const;

private:
    bool run(const QStringList& command, int timeoutMs);
    QString bin(const char* program) const;

    QTemporaryDir dir_;
    int port_ = 0;
    bool initialised_ = false;
    bool running_ = false;
    QString error_;
};
