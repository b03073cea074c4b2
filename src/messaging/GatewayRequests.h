#pragma once

#include "messaging/GatewaySettings.h"
#include "messaging/HttpClient.h"
#include "messaging/XroshotRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How the library's calls become gateway requests and how answers become results. See
// docs/messaging-gateway.md for the exchange.
namespace messaging {

enum class GatewayKind { Sms, Mms };

struct Credentials {
    QByteArray user;     // UTF-8
    QByteArray password; // UTF-8; goes only into headers and form fields, never into an address
};

struct Image {
    QByteArray fileName; // base name, UTF-8
    QByteArray data;
};

// One message for one recipient, read and checked from the caller's records.
struct OutgoingMessage {
    QString subject, text, callback, name, hp;
    int deferredMinutes = 0; // 0: at once
    QList<Image> images;
    qint64 reportId = 0;
    QString reportUrl; // empty: no delivery reports
    int reportMask = 0;
};

struct Verdict {
    qint32 code = kResultOk;
    QString text;
};

inline constexpr qsizetype kMaxImageBytes = 5 * 1024 * 1024;

QString gatewayUrl(const GatewaySettings& settings, GatewayKind kind);

// Reads the fields of `record`; false with a Korean reason when one is missing, unterminated,
// not code page 949 or malformed.
bool readMessage(const SendRecord& record, const AttachmentList* images, OutgoingMessage* out,
                 QString* problem);
// Loads the JPEG files of `images` (null or none: no images).
bool readImages(const AttachmentList* images, OutgoingMessage* out, QString* problem);

// A request carrying the account but no receiver: the gateway checks the account and refuses the
// message for want of a receiver, so nothing is sent.
HttpRequest loginProbe(const GatewaySettings& settings, GatewayKind kind, const Credentials& credentials);
HttpRequest sendRequest(const GatewaySettings& settings, GatewayKind kind, const Credentials& credentials,
                        const OutgoingMessage& message);

Verdict judgeLogin(const HttpAnswer& answer, const GatewaySettings& settings);
Verdict judgeSend(const HttpAnswer& answer, const GatewaySettings& settings);

} // namespace messaging
