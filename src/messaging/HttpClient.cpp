/*
 * Sends one HTTP or HTTPS POST through libcurl and reports its status and body or the kind of
 * failure. PerformRequest chooses the thread the transfer runs on, perform sets up and runs one
 * libcurl handle, collect caps the body as it arrives, and RedactSecrets masks passwords in the
 * body before it is logged or returned. Only the address without user part or query, and the start
 * of the redacted body, reach the log.
 */
#include "messaging/HttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace messaging {

Q_LOGGING_CATEGORY(lcMessaging, "pixora.messaging")

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct AnswerSink {
    QByteArray body;
    bool tooLarge = false;
};

// Takes the answer up to kMaxAnswerBytes; anything longer stops the transfer (a short count ends it
// with a write error), so an endless answer never grows the program.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<AnswerSink*>(target);
    const qsizetype bytes = qsizetype(size * count);
    if (sink->body.size() + bytes > kMaxAnswerBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, bytes);
    return size * count;
}

constexpr char kMask[] = "********";

// The address as it may appear in the log: no user part, no query.
QString loggable(const QString& url) {
    return QUrl(url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

HttpAnswer perform(const HttpRequest& request) {
    initCurlOnce();
    HttpAnswer answer;
    const QUrl url(request.url);
    // Checked before libcurl starts, so a bad or non-http address ends with outcome Failed and
    // status 0 without touching the network.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        answer.error = QStringLiteral("unsupported address");
        return answer;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        answer.error = QStringLiteral("libcurl could not start");
        return answer;
    }
    CURL* h = curl.get();
    // address, errorText, caFile and sink are locals that libcurl reads during curl_easy_perform,
    // so they must live until perform returns.
    const QByteArray address = request.url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // Redirects are not followed, so a 3xx comes back as the answer instead of the form going
    // elsewhere; NOSIGNAL is needed when libcurl runs on a worker thread.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = request.caFile.toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    AnswerSink sink;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    // Each append returns the new list head, which goes back into `headers`, so the whole list is
    // freed when perform ends.
    auto addHeader = [&headers](const QByteArray& line) {
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    };
    for (const auto& [name, value] : request.headers)
        addHeader(name + ": " + value);
    addHeader("Expect:"); // no 100-continue round trip

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, &curl_mime_free);
    if (request.multipart) {
        mime.reset(curl_mime_init(h));
        for (const FormPart& part : request.parts) {
            curl_mimepart* p = curl_mime_addpart(mime.get());
            curl_mime_name(p, part.name.constData());
            curl_mime_data(p, part.data.constData(), size_t(part.data.size()));
            if (!part.fileName.isEmpty()) curl_mime_filename(p, part.fileName.constData());
            if (!part.contentType.isEmpty()) curl_mime_type(p, part.contentType.constData());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    } else {
        addHeader("Content-Type: " + request.contentType);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Giving the size lets a body of zero bytes go out as is; POSTFIELDS is not copied, and
        // request.body lives until perform returns.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    QElapsedTimer clock;
    clock.start();
    const CURLcode code = curl_easy_perform(h);
    answer.body = RedactSecrets(sink.body, request.secrets);
    sink.body.clear();
    // tooLarge is checked before the libcurl code because the write error it caused would
    // otherwise count as Failed; the partial body is dropped.
    if (sink.tooLarge) {
        answer.body.clear();
        answer.outcome = HttpAnswer::TooLarge;
        answer.error = QStringLiteral("answer longer than %1 bytes").arg(kMaxAnswerBytes);
    } else if (code == CURLE_OK) {
        long status = 0;
        // Every status, 4xx and 5xx included, is returned as Answered; judging it is left to the
        // caller.
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        answer.outcome = HttpAnswer::Answered;
        answer.status = int(status);
    } else {
        answer.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            answer.outcome = HttpAnswer::TimedOut;
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            answer.outcome = HttpAnswer::ConnectFailed;
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
            answer.outcome = HttpAnswer::Certificate;
            break;
        default:
            answer.outcome = HttpAnswer::Failed;
            break;
        }
    }
    // Only 200 bytes of the already redacted body, whitespace runs collapsed, go into the log
    // line.
    if (answer.outcome == HttpAnswer::Answered)
        qCInfo(lcMessaging).noquote()
            << "POST" << loggable(request.url) << "->" << answer.status
            << QString::fromUtf8(answer.body.left(200)).simplified() << "(" << clock.elapsed() << "ms)";
    else
        qCInfo(lcMessaging).noquote() << "POST" << loggable(request.url) << "failed:" << answer.error << "("
                                      << clock.elapsed() << "ms)";
    return answer;
}

} // namespace

QByteArray RedactSecrets(const QByteArray& text, const QList<QByteArray>& secrets) {
    // Bytes as Latin-1 characters, one for one, so the patterns work on any answer, UTF-8 or not.
    QString masked = QString::fromLatin1(text);
    // Literal values only from four bytes on: masking every "a" of a one-letter password would garble
    // the answer; the field patterns below still catch an echoed field of any length.
    for (const QByteArray& secret : secrets) {
        if (secret.size() < 4) continue;
        // Each secret is masked as sent and percent-encoded, e.g. "p@ss word" also as
        // "p%40ss%20word", the form it takes when echoed from a URL or form body.
        for (const QByteArray& form : {secret, QUrl::toPercentEncoding(QString::fromUtf8(secret))})
            masked.replace(QString::fromLatin1(form), QLatin1String(kMask));
    }
    // The first group keeps the field name and separator and only the value is masked, up to
    // whitespace, & ; , a quote or an angle bracket: "user=a&password=xyz&to=1" becomes
    // "user=a&password=********&to=1".
    static const QRegularExpression field(
        QStringLiteral(R"((\b(?:password|passwd|pass|pwd)["']?\s*[:=]\s*["']?)[^\s&;,"'<>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    masked.replace(field, QStringLiteral("\\1") + QLatin1String(kMask));
    return masked.toLatin1();
}

HttpAnswer PerformRequest(const HttpRequest& request) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off its thread, there is no event loop to keep alive, so the
    // transfer blocks right here.
    if (!app || QThread::currentThread() != app->thread()) return perform(request);
    HttpAnswer answer;
    std::unique_ptr<QThread> worker(QThread::create([&] { answer = perform(request); }));
    QEventLoop loop;
    // The queued connection posts quit, so a worker that finishes before loop.exec() starts still
    // ends the loop instead of the quit being lost.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() makes sure the thread has fully stopped before the unique_ptr destroys the QThread
    // and before answer is read.
    worker->wait();
    return answer;
}

} // namespace messaging
