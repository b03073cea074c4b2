/*
 * Turns a send record of fixed-size CP949 fields into an OutgoingMessage, builds HTTP requests for
 * the SMS or MMS gateway, and maps the gateway's answer to a result code and text. readMessage and
 * readImages validate and fill the message, setting problem and returning false at the first bad
 * field. sendRequest starts from loginProbe, so login and send share address, timeouts, CA file
 * and credentials. The SMS request carries its fields in headers with the text as body; the MMS
 * request carries them as multipart fields.
 */
#include "messaging/GatewayRequests.h"

#include "core/OutsideFile.h"
#include "platform/Cp949.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace messaging {

namespace {

// A field counts only if a NUL lies within its size bytes, so a field that fills its whole buffer
// is refused. Text that does not decode cleanly from CP949 is refused too.
bool fieldText(const char* field, std::size_t size, QString* text) {
    if (!field || !std::memchr(field, 0, size)) return false;
    *text = platform::cp949::decode(QByteArray(field));
    return !text->contains(QChar::ReplacementCharacter);
}

// Covers every C0 control character and DEL, so tabs and line breaks count as well.
bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// Checks one short field; the reason names it and its limit in bytes.
bool shortField(const char* field, std::size_t size, const QString& label, QString* text, QString* problem) {
    // The limit shown is size - 1, since one byte holds the terminator: a 21-byte field allows 20.
    if (!fieldText(field, size, text) || hasControl(*text)) {
        *problem =
            QStringLiteral("%1이(가) 너무 길거나 올바르지 않습니다(최대 %2바이트).").arg(label).arg(size - 1);
        return false;
    }
    return true;
}

QString reasonOf(const HttpAnswer& answer) {
    // The body, with whitespace collapsed and cut to 500 characters, serves as the reason text.
    return QString::fromUtf8(answer.body).simplified().left(500);
}

Verdict notAnswered(const HttpAnswer& answer, const GatewaySettings& settings) {
    switch (answer.outcome) {
    case HttpAnswer::TimedOut:
        // Shown in seconds with one decimal: a TimeoutMs of 15000 gives 15.0.
        return {kResultTimedOut, QStringLiteral("발송 서버가 제한 시간(%1초) 안에 응답하지 않았습니다.")
                                     .arg(settings.TimeoutMs / 1000.0, 0, 'f', 1)};
    case HttpAnswer::ConnectFailed:
        return {kResultConnectFailed, QStringLiteral("발송 서버에 연결할 수 없습니다: %1").arg(answer.error)};
    case HttpAnswer::TooLarge:
        // The byte limit is shifted down to whole megabytes, e.g. 4194304 >> 20 is 4.
        return {kResultServerError,
                QStringLiteral("발송 서버의 응답이 너무 깁니다(최대 %1MB). 받지 않고 끊었습니다.")
                    .arg(kMaxAnswerBytes >> 20)};
    case HttpAnswer::Certificate:
        return {kResultCertificate,
                QStringLiteral("발송 서버의 인증서를 확인할 수 없습니다: %1").arg(answer.error)};
    // Any other outcome is reported as a connection failure with the answer's error text.
    default:
        return {kResultConnectFailed,
                QStringLiteral("발송 서버와 통신하지 못했습니다: %1").arg(answer.error)};
    }
}

QByteArray header(const QString& value) {
    return value.toUtf8();
}

} // namespace

QString gatewayUrl(const GatewaySettings& settings, GatewayKind kind) {
    return kind == GatewayKind::Sms ? settings.SmsUrl : settings.MmsUrl;
}

bool readMessage(const SendRecord& record, const AttachmentList* images, OutgoingMessage* out,
                 QString* problem) {
    Q_UNUSED(images);
    // Exactly one recipient is accepted per record.
    if (record.RecipientCount != 1 || !record.Recipients) {
        *problem = QStringLiteral("수신자는 한 번에 한 명이어야 합니다.");
        return false;
    }
    const RecipientRecord& to = record.Recipients[0];
    QString reserve;
    // Fields are checked in this order. The first bad one sets problem and stops the rest, though
    // fields checked before it are already stored in out.
    if (!shortField(record.Subject, kSubjectBytes, QStringLiteral("제목"), &out->subject, problem) ||
        !shortField(record.CallbackNumber, kCallbackBytes, QStringLiteral("회신번호"), &out->callback,
                    problem) ||
        !shortField(record.ReserveTime, kReserveBytes, QStringLiteral("예약시간"), &reserve, problem) ||
        !shortField(to.Name, kNameBytes, QStringLiteral("이름"), &out->name, problem) ||
        !shortField(to.Hp, kHpBytes, QStringLiteral("휴대폰 번호"), &out->hp, problem))
        return false;
    // The body is optional and, unlike the short fields, may contain control characters such as
    // line breaks.
    if (record.Message && !fieldText(record.Message, kMessageBytes, &out->text)) {
        *problem = QStringLiteral("문자 내용이 너무 길거나 올바르지 않습니다(최대 %1바이트).")
                       .arg(kMessageBytes - 1);
        return false;
    }
    if (!reserve.isEmpty()) {
        const QDateTime when = QDateTime::fromString(reserve, QStringLiteral("yyyyMMddHHmmss"));
        // A reservation must be 14 characters in the form yyyyMMddHHmmss and a real time; an empty
        // one sends at once.
        if (reserve.size() != 14 || !when.isValid()) {
            *problem = QStringLiteral("예약시간이 올바르지 않습니다: %1").arg(reserve);
            return false;
        }
        const qint64 seconds = QDateTime::currentDateTime().secsTo(when);
        // Rounded up to whole minutes: 61 seconds ahead gives (61 + 59) / 60 = 2. A time now or
        // past gives 0, and no deferral is then sent.
        out->deferredMinutes = seconds > 0 ? int((seconds + 59) / 60) : 0;
    }
    return true;
}

bool readImages(const AttachmentList* images, OutgoingMessage* out, QString* problem) {
    // A null list or an empty one means no images.
    if (!images || images->Count == 0) return true;
    if (images->Count < 0 || images->Count > kMaxImages) {
        *problem = QStringLiteral("이미지는 %1개까지 보낼 수 있습니다.").arg(kMaxImages);
        return false;
    }
    for (int i = 0; i < images->Count; ++i) {
        QString path;
        if (!fieldText(images->Paths[i], kPathBytes, &path) || path.isEmpty()) {
            *problem = QStringLiteral("이미지 파일 경로가 올바르지 않습니다.");
            return false;
        }
        // Read with a size cap; a file over the cap gets its own message, apart from other read
        // failures.
        core::OutsideFile file = core::OutsideFile::read(path, kMaxImageBytes);
        if (file.status == core::OutsideFile::Status::TooLarge) {
            *problem = QStringLiteral("이미지 파일이 너무 큽니다(최대 %1MB): %2")
                           .arg(kMaxImageBytes >> 20)
                           .arg(path);
            return false;
        }
        if (!file.ok()) {
            *problem = QStringLiteral("이미지 파일을 읽을 수 없습니다: %1").arg(path);
            return false;
        }
        // Only the base name is sent as the part's file name.
        Image image{QFileInfo(path).fileName().toUtf8(), std::move(file.bytes)};
        // A JPEG begins with FF D8 FF; other content is refused whatever its extension.
        if (!image.data.startsWith("\xFF\xD8\xFF")) {
            *problem = QStringLiteral("JPEG 파일이 아닙니다: %1").arg(path);
            return false;
        }
        out->images.append(std::move(image));
    }
    return true;
}

// Carries only the credentials and no receiver, so the gateway judges the account alone. The
// password is also listed in the request's secrets.
HttpRequest loginProbe(const GatewaySettings& settings, GatewayKind kind, const Credentials& credentials) {
    HttpRequest request;
    request.url = gatewayUrl(settings, kind);
    request.connectTimeoutMs = settings.ConnectTimeoutMs;
    request.timeoutMs = settings.TimeoutMs;
    request.caFile = settings.CaFile;
    request.secrets = {credentials.password};
    if (kind == GatewayKind::Sms) {
        request.headers = {{"X-Kannel-Username", credentials.user},
                           {"X-Kannel-Password", credentials.password}};
        request.contentType = "text/plain; charset=UTF-8";
    } else {
        request.multipart = true;
        request.parts = {{"username", credentials.user, {}, {}}, {"password", credentials.password, {}, {}}};
    }
    return request;
}

HttpRequest sendRequest(const GatewaySettings& settings, GatewayKind kind, const Credentials& credentials,
                        const OutgoingMessage& m) {
    // Starting from the login request keeps credentials, timeouts and the CA file the same as the
    // probe's.
    HttpRequest request = loginProbe(settings, kind, credentials);
    if (kind == GatewayKind::Sms) {
        auto& h = request.headers;
        h.append({"X-Kannel-To", header(m.hp)});
        if (!m.callback.isEmpty()) h.append({"X-Kannel-From", header(m.callback)});
        // Always sent, with the fixed value 2.
        h.append({QByteArray("X-Kannel-Coding"), QByteArray("2")});
        if (m.deferredMinutes > 0) h.append({"X-Kannel-Deferred", QByteArray::number(m.deferredMinutes)});
        if (!settings.Account.isEmpty()) h.append({"X-Kannel-Account", header(settings.Account)});
        // The delivery-report mask and address are sent only when there is a report URL, and
        // always together.
        if (!m.reportUrl.isEmpty()) {
            h.append({"X-Kannel-DLR-Mask", QByteArray::number(m.reportMask)});
            h.append({"X-Kannel-DLR-Url", header(m.reportUrl)});
        }
        request.body = m.text.toUtf8();
        return request;
    }
    auto& p = request.parts;
    auto field = [&p](const char* name, const QString& value) {
        p.append(FormPart{name, value.toUtf8(), {}, {}});
    };
    field("to", m.hp);
    if (!m.callback.isEmpty()) field("from", m.callback);
    // Subject and text are sent even when empty; the other fields follow the same rules as the SMS
    // headers.
    field("subject", m.subject);
    field("text", m.text);
    if (m.deferredMinutes > 0) field("deferred", QString::number(m.deferredMinutes));
    if (!settings.Account.isEmpty()) field("account", settings.Account);
    if (!m.reportUrl.isEmpty()) {
        field("dlr-mask", QString::number(m.reportMask));
        field("dlr-url", m.reportUrl);
    }
    // Each image is its own "image" part, with its file name and the JPEG content type.
    for (const Image& image : m.images)
        p.append(FormPart{"image", image.data, image.fileName, "image/jpeg"});
    return request;
}

Verdict judgeLogin(const HttpAnswer& answer, const GatewaySettings& settings) {
    if (answer.outcome != HttpAnswer::Answered) return notAnswered(answer, settings);
    const QString reason = reasonOf(answer);
    // The gateway checks the account before the receiver: a refusal for the missing receiver
    // (or an acceptance) means the account is good.
    if (answer.status == 400 || (answer.status >= 200 && answer.status < 300)) return {kResultOk, reason};
    // A 401 or 403 means the account was refused, and 5xx is the gateway's own error. Any other
    // status, e.g. 404, ends as Refused.
    if (answer.status == 401 || answer.status == 403)
        return {kResultAuthFailed,
                QStringLiteral("로그인 실패: 아이디 또는 비밀번호가 맞지 않습니다. (%1)").arg(reason)};
    if (answer.status >= 500)
        return {kResultServerError,
                QStringLiteral("발송 서버 오류(HTTP %1): %2").arg(answer.status).arg(reason)};
    return {kResultRefused, QStringLiteral("로그인 실패(HTTP %1): %2").arg(answer.status).arg(reason)};
}

Verdict judgeSend(const HttpAnswer& answer, const GatewaySettings& settings) {
    if (answer.outcome != HttpAnswer::Answered) return notAnswered(answer, settings);
    const QString reason = reasonOf(answer);
    // Only 2xx succeeds here; unlike in judgeLogin, a 400 falls through to Refused.
    if (answer.status >= 200 && answer.status < 300) return {kResultOk, reason};
    if (answer.status == 401 || answer.status == 403)
        return {kResultAuthFailed, QStringLiteral("발송 거절: 계정이 맞지 않습니다. (%1)").arg(reason)};
    if (answer.status >= 500)
        return {kResultServerError,
                QStringLiteral("발송 서버 오류(HTTP %1): %2").arg(answer.status).arg(reason)};
    return {kResultRefused, QStringLiteral("발송 거절(HTTP %1): %2").arg(answer.status).arg(reason)};
}

} // namespace messaging
