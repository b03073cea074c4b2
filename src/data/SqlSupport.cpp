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
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

} // namespace

int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

Result fromSqlError(const QSqlError& error, Table table, const QString& path) {
    bool ok = false;
    const int extended = error.nativeErrorCode().toInt(&ok);
    if (ok && extended == kSqliteConstraintCheck)
        return Result{Status::TooLong,
                      QStringLiteral("앗! 입력한 내용이 너무 깁니다..!\n\r") + tableName(table)};
    switch (primaryCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked:
        return Result{Status::InUseElsewhere, inUseMessage(table)};
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        return damaged(path, driverText(error));
    default:
        return failed(path, tableName(table) + QStringLiteral(": ") + driverText(error));
    }
}

Result damaged(const QString& path, const QString& detail) {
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
    return Result{Status::TooLong, QStringLiteral("앗! 입력한 내용이 너무 깁니다..!\n\r%1.%2: 최대 %3 바이트")
                                       .arg(tableName(table), field)
                                       .arg(width)};
}

} // namespace data::detail
