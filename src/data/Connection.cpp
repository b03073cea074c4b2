/*
 * Owns one Qt SQL connection under a fresh name: it is registered, set up and opened at
 * construction, and closed and unregistered at destruction.
 */
#include "data/Connection.h"

#include <atomic>

namespace data {

namespace {

QString nextName() {
    static std::atomic<quint64> counter{0};
    // Atomic counter, so names such as "pixora.data.1" never repeat across threads.
    return QStringLiteral("pixora.data.%1").arg(++counter);
}

} // namespace

Connection::Connection(const QString& driver, const std::function<void(QSqlDatabase&)>& setup)
    : name_(nextName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
    setup(db);
    opened_ = db.open();
    error_ = db.lastError();
}

Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

} // namespace data
