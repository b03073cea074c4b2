/*
 * Runs a small HTTP gateway on the loopback address. The constructor maps two POST paths, a JSON
 * listing and a few fixed HTML pages onto QHttpServer, and listen then binds it to a server that
 * guards body sizes. Both POST handlers turn their request into an Incoming value and hand it to
 * take, which checks the account and the configured receiver numbers, appends accepted messages to
 * messages_ and answers. Each stored message gets a timer from scheduleReport that later marks it
 * delivered or failed and may call the sender's report URL. useTls must run before listen, since
 * listen reads useTls_ and tls_ to pick the server type.
 */
#include "MmsGateway.h"

#include "BodyLimit.h"
#include "MultipartForm.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

using Status = QHttpServerResponder::StatusCode;

// Every log line is prefixed with the local time in ISO form with milliseconds and flushed at once
// by Qt::endl, so a test reading stdout sees it immediately.
void log(const QString& line) {
    QTextStream out(stdout);
    out << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << ' ' << line << Qt::endl;
}

// HTTP header names are case-insensitive, so the first header whose name matches in any case wins;
// an absent header gives an empty array, which later reads as an empty string or as 0.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// All plain answers go out as UTF-8 text, so the status code and this short text are what a client
// gets back.
void answer(QHttpServerResponder& responder, Status status, const QString& text) {
    responder.write(text.toUtf8(), "text/plain; charset=UTF-8", status);
}

} // namespace

MmsGateway::MmsGateway(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options)) {
    server_.route("/cgi-bin/sendmms", QHttpServerRequest::Method::Post,
                  [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                      sendmms(request, std::move(responder));
                  });
    server_.route("/cgi-bin/sendsms", QHttpServerRequest::Method::Post,
                  [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                      sendsms(request, std::move(responder));
                  });
    server_.route("/admin/messages", QHttpServerRequest::Method::Get,
                  [this](const QHttpServerRequest&, QHttpServerResponder&& responder) {
                      // listJson already builds compact JSON bytes; they are parsed back into a
                      // document only so the responder can write it as a JSON reply.
                      responder.write(QJsonDocument::fromJson(listJson()));
                  });
    server_.route("/<arg>", QHttpServerRequest::Method::Get,
                  [this](const QString& name, const QHttpServerRequest&, QHttpServerResponder&& responder) {
                      // page returns an empty array for any name it does not know, and that empty
                      // result is what turns into the 404 below.
                      const QByteArray html = page(name);
                      if (html.isEmpty())
                          answer(responder, Status::NotFound, QStringLiteral("Not found"));
                      else
                          responder.write(html, "text/html; charset=UTF-8");
                  });
}

// Both files must open before anything is parsed; a failure leaves useTls_ false, so a later
// listen serves plain http.
bool MmsGateway::useTls(const QString& certificateFile, const QString& keyFile, QString* why) {
    QFile certificate(certificateFile), key(keyFile);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read the certificate or key");
        return false;
    }
    const QSslCertificate cert(&certificate, QSsl::Pem);
    // Only an RSA key in PEM form is accepted here; a key of another type reads as null and is
    // refused with the message below.
    const QSslKey privateKey(&key, QSsl::Rsa, QSsl::Pem);
    if (cert.isNull() || privateKey.isNull()) {
        *why = QStringLiteral("not a PEM certificate and RSA key");
        return false;
    }
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setLocalCertificate(cert);
    tls_.setPrivateKey(privateKey);
    // listen reads this flag, so it only takes effect when useTls is called before listen.
    useTls_ = true;
    return true;
}

// The listening server is our own, so each connection is guarded before the HTTP server reads it.
quint16 MmsGateway::listen(quint16 port) {
    QTcpServer* tcp = nullptr;
    if (useTls_) {
        // The server is parented to the gateway, so it lives as long as the gateway unless
        // listening fails below.
        auto* ssl = new BodyLimitedServer<QSslServer>(options_.maxBodyBytes, this);
        ssl->setSslConfiguration(tls_);
        tcp = ssl;
    } else {
        tcp = new BodyLimitedServer<QTcpServer>(options_.maxBodyBytes, this);
    }
    // Only the loopback address is bound; a port of 0 lets the system pick one, which serverPort
    // then reports, so the caller learns the real port from the return value.
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return 0;
    }
    server_.bind(tcp);
    return tcp->serverPort();
}

void MmsGateway::sendmms(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    bool ok = false;
    // A missing or non-multipart Content-Type, a missing boundary or a body that does not follow
    // it all leave ok false and end in 400.
    const QList<FormField> form = parseMultipart(header(request, "Content-Type"), request.body(), &ok);
    if (!ok) {
        log(QStringLiteral("sendmms: not a multipart form -> 400"));
        answer(responder, Status::BadRequest, QStringLiteral("Invalid content-type"));
        return;
    }
    Incoming in;
    in.service = QStringLiteral("sendmms");
    in.user = QString::fromUtf8(fieldValue(form, "username"));
    in.password = QString::fromUtf8(fieldValue(form, "password"));
    in.message.to = QString::fromUtf8(fieldValue(form, "to"));
    in.message.from = QString::fromUtf8(fieldValue(form, "from"));
    in.message.subject = QString::fromUtf8(fieldValue(form, "subject"));
    in.message.text = QString::fromUtf8(fieldValue(form, "text"));
    in.message.account = QString::fromUtf8(fieldValue(form, "account"));
    // A negative or non-numeric "deferred" value becomes 0, so the message is sent at once rather
    // than reserved.
    in.message.deferredMinutes = qMax(0, fieldValue(form, "deferred").toInt());
    in.reportUrl = QString::fromUtf8(fieldValue(form, "dlr-url"));
    in.reportMask = fieldValue(form, "dlr-mask").toInt();
    for (const FormField& f : form) {
        // Parts without a file name are the plain fields read above; only file parts are checked
        // here.
        if (f.fileName.isEmpty()) continue;
        // The count check runs before appending, so a fourth image part finds three already taken
        // and the whole request is refused; a part not named "image" or not image/jpeg is refused
        // the same way.
        if (f.name != "image" || !f.contentType.startsWith("image/jpeg") || in.message.images.size() == 3) {
            log(QStringLiteral("sendmms: unexpected part '%1' (%2) -> 400")
                    .arg(QString::fromUtf8(f.name), QString::fromUtf8(f.contentType)));
            answer(responder, Status::BadRequest,
                   QStringLiteral("Only up to 3 image/jpeg parts are accepted"));
            return;
        }
        in.message.images.append({QString::fromUtf8(f.fileName), f.contentType, f.data});
    }
    take(in, std::move(responder));
}

// The text interface of the SMS gateways, POST form: X-Kannel-* headers and the text as the body.
void MmsGateway::sendsms(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    Incoming in;
    in.service = QStringLiteral("sendsms");
    in.user = QString::fromUtf8(header(request, "X-Kannel-Username"));
    in.password = QString::fromUtf8(header(request, "X-Kannel-Password"));
    in.message.to = QString::fromUtf8(header(request, "X-Kannel-To"));
    in.message.from = QString::fromUtf8(header(request, "X-Kannel-From"));
    in.message.text = QString::fromUtf8(request.body());
    in.message.account = QString::fromUtf8(header(request, "X-Kannel-Account"));
    // Same clamping as for sendmms: missing, negative or non-numeric X-Kannel-Deferred means no
    // delay.
    in.message.deferredMinutes = qMax(0, header(request, "X-Kannel-Deferred").toInt());
    in.reportUrl = QString::fromUtf8(header(request, "X-Kannel-DLR-Url"));
    in.reportMask = header(request, "X-Kannel-DLR-Mask").toInt();
    take(in, std::move(responder));
}

void MmsGateway::take(Incoming in, QHttpServerResponder&& responder) {
    const QString& service = in.service;
    StoredMessage& m = in.message;
    // An unknown user and a wrong password give the same 403, and this check runs before any
    // receiver check, so a bad login never reveals whether a number is refused.
    if (!options_.accounts.contains(in.user) || options_.accounts.value(in.user) != in.password) {
        log(QStringLiteral("%1: user '%2' not authorised -> 403").arg(service, in.user));
        answer(responder, Status::Forbidden, QStringLiteral("Authorization failed for %1").arg(service));
        return;
    }
    m.user = in.user;
    if (m.to.isEmpty()) {
        log(QStringLiteral("%1: user '%2' without receiver -> 400").arg(service, in.user));
        answer(responder, Status::BadRequest, QStringLiteral("Missing receiver number, rejected"));
        return;
    }
    // Refused and failing numbers are answered before anything is stored, so they never appear in
    // the message list and get no delivery report.
    if (options_.refusedNumbers.contains(m.to)) {
        log(QStringLiteral("%1: receiver %2 refused -> 400").arg(service, m.to));
        answer(responder, Status::BadRequest, QStringLiteral("Number refused: %1").arg(m.to));
        return;
    }
    if (options_.failingNumbers.contains(m.to)) {
        log(QStringLiteral("%1: receiver %2 -> 500 on demand").arg(service, m.to));
        answer(responder, Status::InternalServerError, QStringLiteral("Internal server error"));
        return;
    }
    m.service = service;
    m.received = QDateTime::currentDateTime();
    // A deferral of 3 minutes gives a due time 180 seconds after receipt and the status
    // "reserved"; with 0 the due time equals the receipt time and the status is "queued".
    m.due = m.received.addSecs(qint64(m.deferredMinutes) * 60);
    m.status = m.deferredMinutes > 0 ? QStringLiteral("reserved") : QStringLiteral("queued");
    // Messages are only ever appended, so ids run 1, 2, 3 and each id is its list index plus one;
    // scheduleReport relies on that index staying valid.
    m.id = int(messages_.size()) + 1;
    messages_.append(m);
    scheduleReport(int(messages_.size()) - 1, in.reportUrl, in.reportMask);
    // One arg() call for all values: a value holding "%1" is then printed as it is.
    log(QStringLiteral("%1: message %2 from user '%3' to %4, %5 image(s), deferred %6 min -> 202")
            .arg(service, QString::number(m.id), in.user, m.to, QString::number(m.images.size()),
                 QString::number(m.deferredMinutes)));

    // Slow numbers are already stored and have their report scheduled; only the HTTP answer waits
    // for slowMs.
    if (options_.slowNumbers.contains(m.to)) {
        // The client may give up and close the connection before the late answer. Its socket is
        // then deleted, and so much as destroying the responder would touch it: a responder whose
        // socket is gone is deliberately left alone (a few bytes, in a test tool).
        auto* held = new QHttpServerResponder(std::move(responder));
        // The QPointer turns null once the socket is deleted, which lets the timer tell that the
        // client has gone.
        QPointer<QTcpSocket> socket = held->socket();
        QTimer::singleShot(options_.slowMs, this, [held, socket] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
                log(QStringLiteral("late answer dropped: the client has gone"));
                return;
            }
            answer(*held, Status::Accepted, QStringLiteral("0: Accepted for delivery"));
            delete held;
        });
        return;
    }
    answer(responder, Status::Accepted, QStringLiteral("0: Accepted for delivery"));
}

void MmsGateway::scheduleReport(int index, const QString& url, int mask) {
    const StoredMessage& m = messages_[index];
    const bool fails = options_.undeliverableNumbers.contains(m.to);
    const int type = fails ? 2 : 1;
    // The report waits until the due time, then reportDelayMs more: with a 3-minute deferral and
    // the default 200 ms that is about 180200 ms; a due time already passed counts as 0.
    const qint64 delay =
        qMax<qint64>(0, QDateTime::currentDateTime().msecsTo(m.due)) + options_.reportDelayMs;
    QTimer::singleShot(std::chrono::milliseconds(delay), this, [this, index, url, mask, type] {
        // The stored status changes whether or not a report is sent, so the listing always shows
        // the outcome.
        messages_[index].status = type == 1 ? QStringLiteral("delivered") : QStringLiteral("failed");
        // The mask is a bit set over the report types: 1 is delivered and 2 is failed, so mask 3
        // asks for both, mask 1 only for successes and mask 0 for none.
        if (url.isEmpty() || !(mask & type)) return;
        QString target = url;
        target.replace(QLatin1String("%d"), QString::number(type));
        const QUrl address(target);
        // Only plain http report URLs are called; invalid URLs and any other scheme are skipped
        // without a log line.
        if (!address.isValid() || address.scheme() != QLatin1String("http")) return;
        QNetworkRequest request(address);
        QNetworkReply* reply = network_.get(request);
        // The reply is the context object, so this handler goes away with it; index + 1 in the log
        // is the message id.
        connect(reply, &QNetworkReply::finished, reply, [reply, index, type] {
            log(QStringLiteral("report %1 for message %2 -> %3")
                    .arg(
                        QString::number(type), QString::number(index + 1),
                        QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())));
            reply->deleteLater();
        });
    });
}

QByteArray MmsGateway::listJson() const {
    QJsonArray list;
    for (const StoredMessage& m : messages_) {
        QJsonArray images;
        for (const StoredImage& i : m.images)
            images.append(QJsonObject{{"fileName", i.fileName},
                                      {"contentType", QString::fromLatin1(i.contentType)},
                                      {"size", i.data.size()},
                                      {"data", QString::fromLatin1(i.data.toBase64())}});
        list.append(QJsonObject{{"id", m.id},
                                {"service", m.service},
                                {"user", m.user},
                                {"from", m.from},
                                {"to", m.to},
                                {"subject", m.subject},
                                {"text", m.text},
                                {"account", m.account},
                                {"deferred", m.deferredMinutes},
                                {"received", m.received.toString(Qt::ISODate)},
                                {"due", m.due.toString(Qt::ISODate)},
                                {"status", m.status},
                                {"images", images}});
    }
    // Messages appear in arrival order, which is also id order.
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QByteArray MmsGateway::page(const QString& name) const {
    auto wrap = [](const QString& title, const QString& body) {
        return QStringLiteral(
                   "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                   "<body><h1>%1</h1>%2</body></html>")
            .arg(title, body)
            .toUtf8();
    };
    // Receiver and subject come from the client and are HTML-escaped; id is a number and status
    // one of the fixed words set in this class, so they go in as they are.
    if (name == QLatin1String("MessageList.jsp")) {
        QString rows;
        for (const StoredMessage& m : messages_)
            rows +=
                QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(QString::number(m.id), m.to.toHtmlEscaped(), m.subject.toHtmlEscaped(), m.status);
        return wrap(
            QStringLiteral("발송내역"),
            QStringLiteral("<table><tr><th>번호</th><th>수신</th><th>제목</th><th>상태</th></tr>%1</table>")
                .arg(rows));
    }
    if (name == QLatin1String("MyUseList.jsp"))
        return wrap(QStringLiteral("사용요금 조회"),
                    QStringLiteral("<p>발송 건수: %1</p>").arg(messages_.size()));
    if (name == QLatin1String("SignUp.jsp"))
        return wrap(QStringLiteral("회원가입"), QStringLiteral("<p>시험용 서버입니다.</p>"));
    if (name == QLatin1String("MessageReceive.jsp"))
        return wrap(QStringLiteral("팩스수신"), QStringLiteral("<p>받은 팩스가 없습니다.</p>"));
    // Any other name gives an empty array, which the route answers with 404.
    return {};
}
