#include "messaging/HttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// The address as it may appear in the log: no user part, no query.
QString loggable(const QString& url) {
    return QUrl(url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

HttpAnswer perform(const HttpRequest& request) {
    initCurlOnce();
    HttpAnswer answer;
    const QUrl url(request.url);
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
    const QByteArray address = request.url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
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
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.body);

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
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
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    QElapsedTimer clock;
    clock.start();
    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        long status = 0;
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

HttpAnswer PerformRequest(const HttpRequest& request) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return perform(request);
    HttpAnswer answer;
    std::unique_ptr<QThread> worker(QThread::create([&] { answer = perform(request); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    return answer;
}

} // namespace messaging
