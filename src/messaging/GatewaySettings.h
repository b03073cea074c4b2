#pragma once

#include <QString>
#include <QtGlobal>

namespace messaging {

// The messaging settings, kept in the program's own settings file (AppDir + "/" + executable base
// name + ".ini"), section "Messaging". Each key is declared here once with its default; a missing,
// empty or unreadable value means the default.
struct GatewaySettings {
    // The text gateway's send address (Kannel-style sendsms). Empty: text-only messages are not sent.
    QString SmsUrl = QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms");
    // The multipart MMS send address. Empty: messages with images are not sent.
    QString MmsUrl = QStringLiteral("http://127.0.0.1:13113/cgi-bin/sendmms");
    // Base address of the service's own web pages (a relative page address is resolved against it).
    QString PageUrl = QStringLiteral("http://127.0.0.1:13113");
    // Optional accounting name handed to the gateways with every message.
    QString Account;
    // Loopback port of the delivery-report listener; 0 lets the system choose a free one.
    int ReportPort = 0;
    int ConnectTimeoutMs = 5000;
    int TimeoutMs = 20000; // a whole request, from connecting to the last byte of the answer
    // Optional certificate bundle for https gateways (the system's bundle when empty).
    QString CaFile;
    // The program's partner code, handed to the service's sign-up page.
    QString PartnerCode = QStringLiteral("PIXORA60");

    static QString section() { return QStringLiteral("Messaging"); }
    static QString settingsFile();
    static GatewaySettings read();
    // Writes every key; false when the file could not be written.
    bool write() const;
};

// The numbers of the password scrambler, in the same section. The values below are the program's
// fixed defaults; a changed value makes passwords stored before read back as other bytes.
struct ScrambleKey {
    quint16 Multiplier = 52845;
    quint16 Addend = 22719;
    quint16 Start = 40591; // the key number both storing and reading start with

    static ScrambleKey read();
    bool write() const;
};

} // namespace messaging
