#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace platform::portal {

inline const QString kDesktopService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");

// How a request to a desktop portal ended.
struct Answer {
    enum class Outcome {
        Answered,     // the portal's Response came: `code` and `results` hold it
        NoSuchPortal, // nobody offers the method (no portal, or not this interface)
        Failed,       // the call was refused with another error
        TimedOut      // no Response in time
    };
    Outcome outcome = Outcome::Failed;
    uint code = 2; // 0 success, 1 cancelled by the user, 2 ended another way
    QVariantMap results;
};

// True when `service` offers `interface` on the portal object (asks for its `version` property,
// waiting in a local event loop that takes no user input).
bool offers(QDBusConnection bus, const QString& service, const QString& interface, int timeoutMs);

// A fresh value for an options' `handle_token`.
QString newToken();

// Sends `call` to `service` and waits for the Response of the request object that `token` (the
// `handle_token` of the call's options) names. The wait runs a local event loop that takes no user
// input: the program's windows keep painting and no second command starts meanwhile.
Answer request(QDBusConnection bus, const QString& service, const QDBusMessage& call, const QString& token,
               int timeoutMs);

} // namespace platform::portal
