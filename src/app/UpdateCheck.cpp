/*
 * Sends one GET request for the update marker through a QNetworkAccessManager owned by this object
 * and reports the result through the finished signal. A transport error, a 15-second transfer
 * timeout or a status outside 200–299 gives Failed. Otherwise judge compares the whole body, so a
 * body of "10\n" counts as NewVersion.
 */
#include "app/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace app {

UpdateCheck::UpdateCheck(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this)) {}

void UpdateCheck::start(const QUrl& marker) {
    QNetworkRequest request(marker);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setTransferTimeout(15000);
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater only takes effect after this handler returns, so reply can still be read
        // below.
        reply->deleteLater();
        // A reply without an HTTP status reads as 0, which the range check treats as Failed.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            emit finished(Outcome::Failed);
            return;
        }
        emit finished(judge(reply->readAll()));
    });
}

} // namespace app
