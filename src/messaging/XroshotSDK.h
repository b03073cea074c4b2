#pragma once

#include "messaging/XroshotRecords.h"

#include <QMetaType>
#include <QObject>

// The messaging service library: five calls, made on the GUI thread.
//
//   XroshotLogin -> XroshotSetCallbackWindow -> XroshotSend (one call per recipient)... -> XroshotLogout
//   XroshotOpenUrl at any time.
//
// Texts passed in are zero-terminated code page 949 byte strings. Calls block their caller until
// the gateway answers or the configured timeout passes; meanwhile windows keep repainting and user
// input waits. The addresses, account and timeouts come from GatewaySettings, read at every call.
// The gateway exchange is described in docs/messaging-gateway.md.
namespace messaging {

// Checks the account against every configured gateway without sending a message. 0: logged in;
// otherwise `result` says why (the gateway's own reason where it gave one). The password is kept
// in memory only, until XroshotLogout.
qint32 XroshotLogin(const char* userId, const char* password, ResultRecord* result);

// From now on delivery reports become XroshotCallbacks::resultArrived(window, message, record) on
// the GUI thread. `window` is not owned; when it is destroyed the reports stop. Returns 0.
qint32 XroshotSetCallbackWindow(QObject* window, quint32 message);

// Forgets the account. Returns 0.
qint32 XroshotLogout();

// Sends one message to the single recipient of `record`: text only through the text gateway, with
// one to three JPEG `images` (may be null) through the MMS gateway. 0: accepted for that recipient;
// otherwise `result` says why. Fields that are too long or not terminated are refused, never cut.
qint32 XroshotSend(const SendRecord* record, const AttachmentList* images, ResultRecord* result);

// Shows a page of the service in `browser`, any object with a writable `url` property (the embedded
// browser). A relative address ("/MessageList.jsp") is resolved against GatewaySettings::PageUrl;
// only http and https are shown. 0: the page was handed to the browser.
qint32 XroshotOpenUrl(const char* pageAddress, QObject* browser);

// The source of the result callback. Lives on the GUI thread. Reports that arrive while a call
// is in progress are held back until it has returned, so a callback never interrupts a send run.
class XroshotCallbacks : public QObject {
    Q_OBJECT
public:
    static XroshotCallbacks& instance();

signals:
    // A delivery report for a message sent after XroshotSetCallbackWindow(window, message).
    void resultArrived(QObject* window, quint32 message, const messaging::ResultRecord& record);

private:
    XroshotCallbacks() = default;
};

} // namespace messaging

Q_DECLARE_METATYPE(messaging::ResultRecord)
