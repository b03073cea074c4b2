#pragma once

#include <QString>

#include <optional>

namespace data {
class Database;
}

// Where the messaging password is kept. With the desktop's secret service running, the password
// lives there (one secret per database file) and MsgUsr.Pass holds only kSecretServiceMarker;
// without one, MsgUsr.Pass holds the scrambled password as hex text.
namespace messaging {

// Not hexadecimal, so it can never be taken for a scrambled password.
inline const QString kSecretServiceMarker = QStringLiteral("@secret-service");

// The value for MsgUsr.Pass that keeps `password` for the database at `databasePath`: the marker once
// the secret service holds it, else the scramble. An empty password gives an empty value (and removes
// the secret). Empty optional with a message for the user when it cannot be kept.
std::optional<QString> PassFieldFor(const QString& password, const QString& databasePath, QString* why);

// The password that the stored MsgUsr.Pass value stands for. When it cannot be read (damaged hex, a
// marker without its secret) the text is empty and `note` says why, for the window's log.
QString StoredPasswordText(const QString& pass, const QString& databasePath, QString* note = nullptr);

// A scrambled password left in MsgUsr.Pass moves into the secret service when one runs (the field
// then becomes the marker). Does nothing otherwise; a failure leaves the field as it was.
void MovePasswordToSecretService(data::Database& db);

} // namespace messaging
