#pragma once

#include "web/RunningBrowser.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Debian's chromium, headless, with its DevTools endpoint on a free loopback port, showing `url`.
class HeadlessChromium {
public:
    explicit HeadlessChromium(const QString& url) {
        port = freePort();
        process_.setProgram(QStringLiteral("chromium"));
        process_.setArguments({QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                               QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                               QStringLiteral("--remote-debugging-address=127.0.0.1"),
                               QStringLiteral("--remote-debugging-port=%1").arg(port),
                               QStringLiteral("--user-data-dir=") + profile_.path(), url});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
    }
    ~HeadlessChromium() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    // True once the endpoint lists a page (a few seconds after the start), or with `pageNeeded` false
    // once it answers at all. A busy machine sometimes loses a first start; the browser is then
    // started once more.
    bool waitReady(int timeoutMs = 60000, bool pageNeeded = true) {
        QElapsedTimer clock;
        clock.start();
        bool restarted = false;
        while (clock.elapsed() < timeoutMs) {
            const web::BrowserSearch search = web::searchRunningBrowser({port}, 1000);
            if (pageNeeded ? search.page.has_value() : search.running) return true;
            if (process_.state() == QProcess::NotRunning || (!restarted && clock.elapsed() > timeoutMs / 2)) {
                if (restarted) return false;
                restarted = true;
                process_.kill();
                process_.waitForFinished(5000);
                process_.start();
            }
            QTest::qWait(200);
        }
        return false;
    }
    static quint16 freePort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    quint16 port = 0;

private:
    QTemporaryDir profile_;
    QProcess process_;
};
