/*
 * Implements the library calls as HTTP requests to the configured gateways, keeping all state in
 * one function-local Session. Login probes each configured gateway and stores the credentials only
 * when every probe passes. Send checks the session and the record, picks the text or MMS gateway
 * by whether images are attached, and registers the message with a DeliveryListener started on
 * first use. That listener's reports become resultArrived signals for the window given to
 * XroshotSetCallbackWindow. CallScope holds reports back while a call runs and flushes them
 * afterwards through a queued call.
 */
#include "messaging/XroshotSDK.h"

#include "messaging/DeliveryListener.h"
#include "messaging/GatewayRequests.h"
#include "messaging/GatewaySettings.h"
#include "messaging/HttpClient.h"

#include "platform/Cp949.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <cstring>
#include <memory>

namespace messaging {

namespace {

// deliver needs both hasWindow and a live window, so reports stop once the window is destroyed.
// callDepth counts open CallScopes, held keeps reports that arrived during a call, and nextId
// numbers each send's report.
struct Session {
    bool loggedIn = false;
    Credentials credentials;
    QPointer<QObject> window;
    bool hasWindow = false;
    quint32 message = kCallbackMessage;
    int callDepth = 0;
    QList<ResultRecord> held;
    std::unique_ptr<DeliveryListener> listener;
    qint64 nextId = 1;
};

Session& session() {
    static Session s;
    return s;
}

// Drops the record when no window was set or the window has since been destroyed.
void deliver(const ResultRecord& record) {
    Session& s = session();
    if (!s.hasWindow || !s.window) return;
    emit XroshotCallbacks::instance().resultArrived(s.window, s.message, record);
}

// The list is swapped out before delivering, so records held again while delivering start a fresh
// list instead of being delivered twice.
void flushHeld() {
    Session& s = session();
    if (s.callDepth > 0) return;
    const QList<ResultRecord> held = std::exchange(s.held, {});
    for (const ResultRecord& record : held)
        deliver(record);
}

// Marks a call in progress: reports arriving meanwhile wait until it has returned.
class CallScope {
public:
    CallScope() { ++session().callDepth; }
    // Only the outermost scope schedules the flush, and it does so queued, so held reports reach
    // the window after the call has returned to its caller.
    ~CallScope() {
        if (--session().callDepth == 0 && !session().held.isEmpty())
            QMetaObject::invokeMethod(&XroshotCallbacks::instance(), &flushHeld, Qt::QueuedConnection);
    }
};

// Starts the listener on the first send and reuses it afterwards. When start fails nothing is
// kept, so the next send tries again, and this send goes out without a report address.
DeliveryListener* listener(const GatewaySettings& settings) {
    Session& s = session();
    if (s.listener) return s.listener.get();
    auto created = std::make_unique<DeliveryListener>();
    if (!created->start(settings.ReportPort)) return nullptr;
    QObject::connect(
        created.get(), &DeliveryListener::reportArrived, &XroshotCallbacks::instance(),
        [](qint32 code, const QString& text) {
            ResultRecord record;
            SetResult(&record, code, text);
            // The lambda runs queued on the callbacks object's thread, where the calls run. That
            // is why callDepth is a reliable sign of a call in progress.
            if (session().callDepth > 0)
                session().held.append(record);
            else
                deliver(record);
        },
        Qt::QueuedConnection);
    s.listener = std::move(created);
    // The listener is destroyed through Qt's post routine when the application object is torn
    // down.
    qAddPostRoutine([] { session().listener.reset(); });
    return s.listener.get();
}

// A terminated field of `size` bytes as text; false when it has no terminator or holds bytes that
// are not code page 949 (a character cut in half).
bool readField(const char* field, std::size_t size, QString* text) {
    // The memchr check keeps the QByteArray constructor, which reads up to the first zero, inside
    // size bytes. A replacement character after decoding means the bytes were not valid code page
    // 949. For example, a 256-byte id field holds at most 255 bytes of text.
    if (!field || !std::memchr(field, 0, size)) return false;
    const QByteArray bytes(field);
    *text = platform::cp949::decode(bytes);
    return !text->contains(QChar::ReplacementCharacter);
}

// Every character below space, and DEL, counts as control, so tabs and line breaks are refused
// too.
bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

qint32 refuse(ResultRecord* result, qint32 code, const QString& text) {
    SetResult(result, code, text);
    qCInfo(lcMessaging).noquote() << "refused:" << text;
    return code;
}

} // namespace

XroshotCallbacks& XroshotCallbacks::instance() {
    // Created once and never deleted. The metatype is registered before the first signal so
    // ResultRecord can travel through queued connections. The object is moved to the application's
    // thread when an application object exists.
    static XroshotCallbacks* callbacks = [] {
        qRegisterMetaType<messaging::ResultRecord>();
        auto* c = new XroshotCallbacks;
        if (QCoreApplication::instance()) c->moveToThread(QCoreApplication::instance()->thread());
        return c;
    }();
    return *callbacks;
}

qint32 XroshotLogin(const char* userId, const char* password, ResultRecord* result) {
    CallScope scope;
    QString user, pass;
    // Both fields are checked before settings are read, so a malformed id is reported even when no
    // gateway is configured.
    if (!readField(userId, 256, &user) || user.isEmpty() || hasControl(user))
        return refuse(result, kResultBadRecord, QStringLiteral("아이디가 비어 있거나 올바르지 않습니다."));
    if (!readField(password, 256, &pass) || pass.isEmpty() || hasControl(pass))
        return refuse(result, kResultBadRecord,
                      QStringLiteral("비밀번호가 비어 있거나 올바르지 않습니다(최대 255바이트)."));
    const GatewaySettings settings = GatewaySettings::read();
    if (settings.SmsUrl.isEmpty() && settings.MmsUrl.isEmpty())
        return refuse(result, kResultNotConfigured,
                      QStringLiteral("발송 서버 주소가 설정되어 있지 않습니다."));
    const Credentials credentials{user.toUtf8(), pass.toUtf8()};
    // Each configured gateway is probed in turn, SMS first. The first refusal ends the login and
    // leaves the earlier session state, including loggedIn, as it was.
    for (const GatewayKind kind : {GatewayKind::Sms, GatewayKind::Mms}) {
        if (gatewayUrl(settings, kind).isEmpty()) continue;
        const HttpAnswer answer = PerformRequest(loginProbe(settings, kind, credentials));
        const Verdict verdict = judgeLogin(answer, settings);
        if (verdict.code != kResultOk) {
            qCInfo(lcMessaging).noquote() << "login of" << user << "refused";
            SetResult(result, verdict.code, verdict.text);
            return verdict.code;
        }
    }
    Session& s = session();
    s.credentials = credentials;
    s.loggedIn = true;
    qCInfo(lcMessaging).noquote() << "login of" << user << "accepted";
    SetResult(result, kResultOk, QStringLiteral("로그인 완료"));
    return kResultOk;
}

qint32 XroshotSetCallbackWindow(QObject* window, quint32 message) {
    // Creates the callbacks object, registering the metatype, before any report can arrive.
    XroshotCallbacks::instance();
    Session& s = session();
    s.window = window;
    s.hasWindow = window != nullptr;
    s.message = message;
    return 0;
}

qint32 XroshotLogout() {
    Session& s = session();
    s.credentials.user.fill('\0');
    s.credentials.password.fill('\0');
    s.credentials = {};
    s.loggedIn = false;
    return 0;
}

qint32 XroshotSend(const SendRecord* record, const AttachmentList* images, ResultRecord* result) {
    CallScope scope;
    Session& s = session();
    if (!s.loggedIn)
        return refuse(result, kResultNotLoggedIn,
                      QStringLiteral("로그인되어 있지 않습니다. 먼저 로그인을 하십시오."));
    if (!record) return refuse(result, kResultBadRecord, QStringLiteral("발송 자료가 없습니다."));

    OutgoingMessage out;
    QString problem;
    // Record problems map to kResultBadRecord and image problems to kResultBadImage, each with the
    // text the reader gave.
    if (!readMessage(*record, images, &out, &problem)) return refuse(result, kResultBadRecord, problem);
    if (!readImages(images, &out, &problem)) return refuse(result, kResultBadImage, problem);

    const GatewaySettings settings = GatewaySettings::read();
    // Without images the SMS gateway is used, with any image the MMS gateway. Only the chosen
    // gateway's address has to be set.
    const GatewayKind kind = out.images.isEmpty() ? GatewayKind::Sms : GatewayKind::Mms;
    if (gatewayUrl(settings, kind).isEmpty())
        return refuse(result, kResultNotConfigured,
                      kind == GatewayKind::Sms
                          ? QStringLiteral("문자 발송 서버 주소가 설정되어 있지 않습니다.")
                          : QStringLiteral("MMS 발송 서버 주소가 설정되어 있지 않습니다."));
    // When the listener cannot start, the send proceeds without reportId, reportUrl or reportMask.
    DeliveryListener* reports = listener(settings);
    if (reports) {
        out.reportId = s.nextId++;
        out.reportUrl = reports->reportUrl(out.reportId);
        out.reportMask = DeliveryListener::kReportMask;
    }
    // Expected before sending: the report can come before the answer. A message whose answer was
    // lost to the timeout may still have been taken, so its report stays welcome.
    if (reports) reports->expect(out.reportId, out.name, out.hp);
    const HttpAnswer answer = PerformRequest(sendRequest(settings, kind, s.credentials, out));
    const Verdict verdict = judgeSend(answer, settings);
    // Only a clear failure forgets the expectation. Success and timeout keep it because a report
    // may still come.
    if (reports && verdict.code != kResultOk && verdict.code != kResultTimedOut)
        reports->forget(out.reportId);
    SetResult(result, verdict.code, verdict.text);
    return verdict.code;
}

qint32 XroshotOpenUrl(const char* pageAddress, QObject* browser) {
    QString address;
    // Returns bare codes and writes no ResultRecord. A missing browser or an unterminated address
    // gives kResultBadRecord. A relative address is resolved against PageUrl; a leading slash
    // replaces PageUrl's whole path.
    if (!browser || !readField(pageAddress, 4096, &address)) return kResultBadRecord;
    QUrl url(address.trimmed());
    if (url.isRelative()) url = QUrl(GatewaySettings::read().PageUrl).resolved(url);
    // An address that is still relative, because PageUrl is empty, has no scheme and also ends
    // here as kResultNotConfigured.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return kResultNotConfigured;
    // QObject::setProperty returns false when the object has no declared url property, so such an
    // object gives kResultBadRecord.
    return browser->setProperty("url", QVariant(url)) ? kResultOk : kResultBadRecord;
}

} // namespace messaging
