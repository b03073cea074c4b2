#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

namespace data {

// One named Qt connection, removed from Qt's registry when this object goes. `setup` sets the
// connection's parameters before it is opened.
class Connection {
public:
    Connection(const QString& driver, const std::function<void(QSqlDatabase&)>& setup);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool opened() const { return opened_; }
    const QSqlError& error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    const QString& name() const { return name_; }

private:
    QString name_;
    bool opened_ = false;
    QSqlError error_;
};

} // namespace data
