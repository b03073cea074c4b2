/*
 * Turns SQLite and PostgreSQL errors into Result values, each with a status and a Korean message
 * for the user. It also builds the shared messages for damaged, foreign, failed, closed and
 * too-long cases. fromSqlError reads SQLite result codes, fromPgError reads SQLSTATE codes, and
 * serverRefused sorts a failed server login by the words in the driver text.
 */
#include "data/SqlSupport.h"

#include <QDir>

namespace data::detail {

namespace {

// SQLite result codes (sqlite3.h); the driver reports them as decimal text.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteConstraintCheck = 275;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString driverText(const QSqlError& error) {
    // The server's own text is preferred and the driver's wording is the fallback; "unknown error"
    // stands when both are empty.
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

} // namespace

int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended codes keep the primary code in the low byte, so 261 masks to 5, the busy code. The
    // answer is -1 when the code is not a number, for example when it is empty.
    return ok ? (code & 0xff) : -1;
}

Result fromSqlError(const QSqlError& error, Table table, const QString& path) {
    bool ok = false;
    const int extended = error.nativeErrorCode().toInt(&ok);
    // The full code is tested first: 275 is 256 + 19, so masking it would give 19 and it would end
    // in the generic failure.
    if (ok && extended == kSqliteConstraintCheck)
        return Result{Status::TooLong,
                      QStringLiteral("앗! 입력한 내용이 너무 깁니다..!\n\r") + tableName(table)};
    switch (primaryCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked:
        return Result{Status::InUseElsewhere, inUseMessage(table)};
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        // Corrupt files and files that are not databases both count as damaged, with the driver
        // text in parentheses.
        return damaged(path, driverText(error));
    default:
        return failed(path, tableName(table) + QStringLiteral(": ") + driverText(error));
    }
}

Result fromPgError(const QSqlError& error, Table table, const QString& where) {
    const QString state = error.nativeErrorCode();
    // 55P03 lock_not_available (NOWAIT), 40P01 deadlock, 40001 serialization failure.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Result{Status::InUseElsewhere, inUseMessage(table)};
    // 23514 is a CHECK constraint violation. The message names only the table, not the field,
    // unlike tooLong.
    if (state == QLatin1String("23514"))
        return Result{Status::TooLong,
                      QStringLiteral("앗! 입력한 내용이 너무 깁니다..!\n\r") + tableName(table)};
    // Class 08 is a broken connection; 57P01-57P03 a server shutting down or starting.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) ||
        (state.isEmpty() && error.type() == QSqlError::ConnectionError))
        return Result{Status::ServerDown,
                      QStringLiteral("앗! 팀 서버와의 연결이 끊어졌습니다..!\n\r") + where +
                          QStringLiteral("\n\r서버가 다시 살아나면 이어서 작업할 수 있습니다.")};
    return failed(where, tableName(table) + QStringLiteral(": ") + driverText(error));
}

Result serverRefused(const QSqlError& error, const QString& where) {
    const QString text = driverText(error);
    // "does not exist" covers a missing role or database in the server's reply. Any other failure,
    // such as no server listening, is reported as ServerDown.
    if (text.contains(QLatin1String("password authentication failed")) ||
        text.contains(QLatin1String("no password supplied")) ||
        text.contains(QLatin1String("no pg_hba.conf entry")) ||
        text.contains(QLatin1String("does not exist")))
        return Result{Status::LoginRefused,
                      QStringLiteral("앗! 팀 서버가 로그인을 받아들이지 않습니다..!\n\r") + where +
                          QStringLiteral("\n\r사용자 이름, 비밀번호와 자료 이름을 확인하십시오.")};
    return Result{Status::ServerDown,
                  QStringLiteral("앗! 팀 서버에 연결할 수 없습니다..!\n\r") + where +
                      QStringLiteral("\n\r서버가 켜져 있는지, 주소와 포트가 맞는지 확인하십시오.")};
}

Result newerSchema(Engine engine, const QString& where) {
    // A SQLite file reuses the file-shape message, while a server gets its own text naming where
    // it is.
    if (engine == Engine::Sqlite)
        return unknownShape(where, QStringLiteral("더 새로운 판이 만든 파일입니다"));
    return Result{Status::UnknownShape,
                  QStringLiteral("앗! 팀 서버의 자료 형식이 이 프로그램보다 새롭습니다..!\n\r") + where +
                      QStringLiteral("\n\r이 프로그램을 새 판으로 바꾼 후 다시 연결하십시오.")};
}

Result damaged(const QString& path, const QString& detail) {
    // The path is shown with native separators. Like unknownShape, the message ends by saying the
    // file was left unchanged, which the one from failed does not say.
    return Result{Status::Damaged, QStringLiteral("앗! 자료 파일이 손상되어 사용할 수 없습니다..!\n\r") +
                                       shown(path) + QStringLiteral("\n\r(") + detail +
                                       QStringLiteral(")\n\r파일은 바꾸지 않고 그대로 두었습니다.")};
}

Result unknownShape(const QString& path, const QString& detail) {
    return Result{Status::UnknownShape, QStringLiteral("앗! 자료 파일의 형식이 맞지 않습니다..!\n\r") +
                                            shown(path) + QStringLiteral("\n\r(") + detail +
                                            QStringLiteral(")\n\r파일은 바꾸지 않고 그대로 두었습니다.")};
}

Result failed(const QString& path, const QString& detail) {
    return Result{Status::Failed, QStringLiteral("앗! 자료 파일을 사용할 수 없습니다..!\n\r") + shown(path) +
                                      QStringLiteral("\n\r(") + detail + QStringLiteral(")")};
}

Result notOpen() {
    return Result{Status::NotOpen, QStringLiteral("앗! 자료 파일이 열려 있지 않습니다..!")};
}

Result tooLong(Table table, const QString& field, int width) {
    // For example, field SmsJemok with width 67 gives a last line naming the table and SmsJemok,
    // with the limit 67.
    return Result{Status::TooLong, QStringLiteral("앗! 입력한 내용이 너무 깁니다..!\n\r%1.%2: 최대 %3 바이트")
                                       .arg(tableName(table), field)
                                       .arg(width)};
}

} // namespace data::detail
