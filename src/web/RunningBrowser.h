#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace web {

// A Chromium-family browser the user started with remote debugging on a loopback port
// (--remote-debugging-port=9222). Only 127.0.0.1 is ever asked.
struct RunningPage {
    QUrl url;
    QString title;
    quint16 port = 0;
};

// The ports to try, from the program's settings file (section "Web", key "DebugPorts", a list
// separated by commas or blanks); 9222 when absent or unreadable.
QList<quint16> debugPorts();

// The most recently active page of the first port whose endpoint answers, or nothing. Pages whose
// address the program does not open (the browser's own pages) are passed over.
std::optional<RunningPage> FindIeBrowser();
std::optional<RunningPage> findRunningPage(const QList<quint16>& ports, int timeoutMs = 2000);

// What the endpoints answered: whether any browser listens at all, and its page when it shows one. A
// browser showing only its own pages (a new tab, its settings) is running without a page.
struct BrowserSearch {
    bool running = false;
    std::optional<RunningPage> page;
};
BrowserSearch searchRunningBrowser(const QList<quint16>& ports, int timeoutMs = 2000);

// The pages of one endpoint's target list, most recently active first (exposed for tests).
QList<RunningPage> parseTargetList(const QByteArray& json, quint16 port);

} // namespace web
