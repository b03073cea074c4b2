/*
 * Decides where the messaging password lives and converts it to and from the MsgUsr.Pass field.
 * PassFieldFor stores it in the platform secret store, keyed by the database file, or scrambles it
 * with the settings' ScrambleKey; StoredPasswordText reverses either form;
 * MovePasswordToSecretService rewrites an old scrambled field through PassFieldFor.
 */
#include "messaging/PasswordStore.h"

#include "messaging/GatewaySettings.h"
#include "messaging/Scrambler.h"

#include "data/MessagingTables.h"
#include "platform/Cp949.h"
#include "platform/SecretStore.h"

#include <QFileInfo>

namespace messaging {

namespace {

platform::SecretKey keyFor(const QString& databasePath) {
    const QFileInfo info(databasePath);
    // An existing file keys by its canonical path, so "./a.db" and a symlink to it share one
    // secret; a file not yet made keys by its absolute path.
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return {QStringLiteral("mms-password"), path};
}

QString label() {
    return QStringLiteral("Pixora MMS 비밀번호");
}

} // namespace

std::optional<QString> PassFieldFor(const QString& password, const QString& databasePath, QString* why) {
    platform::SecretStore& secrets = platform::secretStore();
    const bool service = secrets.available();
    if (password.isEmpty()) {
        if (service) secrets.remove(keyFor(databasePath), nullptr);
        return QString();
    }
    const QByteArray bytes = platform::cp949::encode(password);
    // The limit is checked on the code page 949 bytes even when the secret service would take the
    // password, so both ways accept the same passwords: 128 Hangul syllables are 256 bytes and are
    // refused.
    if (bytes.size() > kMaxScrambleBytes) {
        if (why)
            *why = QStringLiteral("앗! 비밀번호가 너무 깁니다!\n\r%1바이트까지 입력할 수 있습니다.")
                       .arg(kMaxScrambleBytes);
        return std::nullopt;
    }
    if (service) {
        QString failure;
        if (secrets.store(keyFor(databasePath), label(), password.toUtf8(), &failure))
            return kSecretServiceMarker;
        if (why)
            *why = QStringLiteral("앗! 비밀번호를 비밀번호 보관함에 저장하지 못했습니다.\n\r%1").arg(failure);
        return std::nullopt;
    }
    return ScrambleText(bytes, ScrambleKey::read());
}

QString StoredPasswordText(const QString& pass, const QString& databasePath, QString* note) {
    if (pass == kSecretServiceMarker) {
        platform::SecretStore& secrets = platform::secretStore();
        const platform::SecretLookup found =
            secrets.available() ? secrets.lookup(keyFor(databasePath))
                                : platform::SecretLookup{platform::SecretLookup::Failed, {}, {}};
        if (found.status == platform::SecretLookup::Found) return QString::fromUtf8(found.secret);
        if (note)
            *note = QStringLiteral(
                "비밀번호 보관함에서 저장된 비밀번호를 찾을 수 없어 비워 두었습니다. 비밀번호를 "
                "다시 입력하십시오.");
        return {};
    }
    const std::optional<QString> text = UnscrambleText(pass, ScrambleKey::read());
    if (text) return *text;
    if (note)
        *note =
            QStringLiteral("저장된 비밀번호를 읽을 수 없어 비워 두었습니다. 비밀번호를 다시 입력하십시오.");
    return {};
}

void MovePasswordToSecretService(data::Database& db) {
    const data::Outcome<data::AccountRow> account = data::MsgUsrTable::read(db);
    if (!account.ok() || account.value.pass.isEmpty() || account.value.pass == kSecretServiceMarker) return;
    if (!platform::secretStore().available()) return;
    const std::optional<QString> password = UnscrambleText(account.value.pass, ScrambleKey::read());
    if (!password || password->isEmpty()) return;
    QString why;
    const std::optional<QString> field = PassFieldFor(*password, db.path(), &why);
    // Goes on only once the secret store has taken the password.
    if (!field || *field != kSecretServiceMarker) return;
    data::AccountRow moved = account.value;
    moved.pass = *field;
    // The secret is stored before the row is written; if the write fails it is removed again, so
    // the store keeps nothing the field does not point to.
    if (!data::MsgUsrTable::write(db, moved).ok())
        platform::secretStore().remove(keyFor(db.path()), nullptr); // the field still holds the password
}

} // namespace messaging
