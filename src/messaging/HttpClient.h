#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

// The library's HTTP exchange, through libcurl. Nothing here ever writes a header value or a form
// field to the log: the account's password travels in them.
namespace messaging {

Q_DECLARE_LOGGING_CATEGORY(lcMessaging)

struct FormPart {
    QByteArray name;
    QByteArray data;
    QByteArray fileName;    // set for file parts
    QByteArray contentType; // set for file parts
};

struct HttpRequest {
    QString url; // http or https only
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // sent as a POST body with `contentType` unless `multipart` is set
    QByteArray contentType;
    bool multipart = false;
    QList<FormPart> parts; // the multipart/form-data body
    int connectTimeoutMs = 5000;
    int timeoutMs = 20000;
    QString caFile;
    // Values the answer must never carry on (the account's password): removed from the answer's
    // body before it is logged or handed back.
    QList<QByteArray> secrets;
};

// The longest answer body taken; a longer one ends the transfer as TooLarge.
inline constexpr qsizetype kMaxAnswerBytes = 4 * 1024 * 1024;

struct HttpAnswer {
    enum Outcome { Answered, ConnectFailed, TimedOut, Certificate, TooLarge, Failed };
    Outcome outcome = Failed;
    int status = 0; // HTTP status when answered
    QByteArray body;
    QString error; // libcurl's description when not answered
};

// `text` with every value of `secrets` (as given and URL-encoded) and every password field
// ("X-Kannel-Password: ...", "password=...") masked.
QByteArray RedactSecrets(const QByteArray& text, const QList<QByteArray>& secrets);

// Performs `request` and waits for the answer, never longer than its timeouts. On the GUI thread the
// transfer runs on a worker thread while a local event loop keeps windows repainting; user input
// is held back until the answer is in.
HttpAnswer PerformRequest(const HttpRequest& request);

} // namespace messaging
