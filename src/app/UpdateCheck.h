#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace app {

// Fetches the maker's update marker without blocking the window. The marker reads exactly "10" while
// this version is current; anything else (an empty body included) means a newer version exists.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Current, NewVersion, Failed };

    explicit UpdateCheck(QObject* parent = nullptr);
    void start(const QUrl& marker);

    static Outcome judge(const QByteArray& body) {
        return body == "10" ? Outcome::Current : Outcome::NewVersion;
    }

signals:
    void finished(app::UpdateCheck::Outcome outcome);

private:
    QNetworkAccessManager* network_;
};

} // namespace app
