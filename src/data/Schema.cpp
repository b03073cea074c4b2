#include "data/Schema.h"

#include "data/SqlSupport.h"
#include "platform/Cp949.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <array>
#include <cstring>

namespace data::schema {

namespace {

constexpr std::array kLogicFields{
    Field{"Check1", FieldKind::Text, widths::kLogicCheck},
    Field{"Check2", FieldKind::Text, widths::kLogicCheck},
};
constexpr std::array kMastFields{Field{"Mast", FieldKind::Integer, 0}};
constexpr std::array kMemberFields{
    Field{"Name", FieldKind::Text, widths::kMemberName},
    Field{"Hp", FieldKind::Text, widths::kMemberHp},
    Field{"Bigo1", FieldKind::Text, widths::kMemberBigo1},
    Field{"Bigo2", FieldKind::Text, widths::kMemberBigo2},
    Field{"Mast", FieldKind::Integer, 0},
};
constexpr std::array kMember2Fields{
    Field{"Name", FieldKind::Text, widths::kMember2Name},
    Field{"Hp", FieldKind::Text, widths::kMember2Hp},
    Field{"Fax", FieldKind::Text, widths::kMember2Fax},
    Field{"BsCheck", FieldKind::Text, widths::kMember2BsCheck},
    Field{"Mast", FieldKind::AutoKey, 0},
};
constexpr std::array kMsgUsrFields{
    Field{"MyId", FieldKind::Text, widths::kMsgUsrMyId},
    Field{"SmsJemok", FieldKind::Text, widths::kMsgUsrSmsJemok},
    Field{"SmsCallback", FieldKind::Text, widths::kMsgUsrSmsCallback},
    Field{"Pass", FieldKind::Text, widths::kMsgUsrPass},
};
constexpr std::array kMsgMmsFields{Field{"Memo", FieldKind::Text, widths::kMsgMmsMemo}};

// Member and MsgMms rows are deleted and edited one by one, so they get a stable row key of their own;
// Member2 is keyed by its auto-numbered Mast; the one-row tables need none.
const std::array kTables{
    TableShape{Table::Logic, nullptr, kLogicFields},
    TableShape{Table::Mast, nullptr, kMastFields},
    TableShape{Table::Member, "Id INTEGER PRIMARY KEY", kMemberFields},
    TableShape{Table::Member2, nullptr, kMember2Fields},
    TableShape{Table::MsgUsr, nullptr, kMsgUsrFields},
    TableShape{Table::MsgMms, "Id INTEGER PRIMARY KEY", kMsgMmsFields},
};

// The orders the address book and the MMS window look rows up by.
struct IndexDef {
    Table table;
    const char* field;
};
// Each entry becomes an index named after its table and field joined by an underscore, for example
// Member_Hp on Member (Hp).
constexpr std::array kIndexes{
    IndexDef{Table::Member, "Mast"},  IndexDef{Table::Member, "Name"},  IndexDef{Table::Member, "Hp"},
    IndexDef{Table::Member, "Bigo1"}, IndexDef{Table::Member, "Bigo2"}, IndexDef{Table::Member2, "BsCheck"},
};

// The field name must match exactly, including case. An unknown table or field gives null.
const Field* findField(Table table, const char* field) {
    for (const auto& def : kTables) {
        if (def.table != table) continue;
        for (const auto& f : def.fields)
            if (std::strcmp(f.name, field) == 0) return &f;
    }
    return nullptr;
}

QString columnDefinition(const Field& f) {
    const QString name = QString::fromLatin1(f.name);
    switch (f.kind) {
    // SQLite's AUTOINCREMENT never hands out the key of a deleted row again, so a Mast number is
    // not reused.
    case FieldKind::AutoKey:
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldKind::Integer:
        return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    // Text continues to the column built below. For example, Name of Member2 with width 40 gets
    // CHECK (length(Name) <= 40). Twenty Hangul syllables already reach the 40 bytes, while the
    // constraint would allow forty.
    case FieldKind::Text:
        break;
    }
    // The exact limit is in code page 949 bytes and is checked before writing; the character count
    // can never exceed it, so this constraint only stops writers that skipped that check.
    return QStringLiteral("%1 TEXT DEFAULT '' CHECK (length(%1) <= %2)").arg(name).arg(f.width);
}

} // namespace

std::span<const TableShape> tables() {
    return kTables;
}

// Gives 0 both for an unknown field and for the Integer and AutoKey fields, whose width is 0.
int fieldWidth(Table table, const char* field) {
    const Field* f = findField(table, field);
    return f ? f->width : 0;
}

Result checkWidth(Table table, const char* field, const QString& text) {
    const int width = fieldWidth(table, field);
    // A width of 0 means no limit, so unknown names pass. A name of 21 Hangul syllables counts 42
    // bytes and fails the 40 of Name.
    if (width > 0 && platform::cp949::byteLength(text) > width)
        return detail::tooLong(table, QString::fromLatin1(field), width);
    return Result::success();
}

QStringList createStatements() {
    QStringList statements;
    for (const auto& def : kTables) {
        QStringList columns;
        // Member and MsgMms get their own Id column first, ahead of the listed fields.
        if (def.rowKey) columns << QString::fromLatin1(def.rowKey);
        for (const auto& f : def.fields)
            columns << columnDefinition(f);
        statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(def.table), columns.join(", "));
    }
    for (const auto& index : kIndexes) {
        const QString table = tableName(index.table);
        const QString field = QString::fromLatin1(index.field);
        statements << QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)").arg(table, field);
    }
    statements << QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)
               << QStringLiteral("PRAGMA user_version = %1").arg(kVersion);
    return statements;
}

Result checkShape(const QSqlDatabase& db, const QString& path) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return detail::fromSqlError(query.lastError(), Table::Logic, path);
    const int applicationId = query.value(0).toInt();
    // An application id of 0 is accepted, as in a file that was never stamped. Any other id that
    // is not this program's is refused.
    if (applicationId != 0 && applicationId != kApplicationId)
        return detail::unknownShape(path, QStringLiteral("다른 프로그램의 파일입니다"));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return detail::fromSqlError(query.lastError(), Table::Logic, path);
    // A file at an older or equal version goes on to the column check.
    if (query.value(0).toInt() > kVersion)
        return detail::unknownShape(path, QStringLiteral("더 새로운 판이 만든 파일입니다"));

    QStringList missingTables;
    QStringList missingFields;
    if (!query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)")))
        return detail::fromSqlError(query.lastError(), Table::Logic, path);
    for (const auto& def : kTables) {
        query.addBindValue(tableName(def.table));
        if (!query.exec()) return detail::fromSqlError(query.lastError(), def.table, path);
        QSet<QString> columns;
        while (query.next())
            columns.insert(query.value(0).toString().toLower());
        if (columns.isEmpty()) {
            missingTables << tableName(def.table);
            continue;
        }
        for (const auto& f : def.fields)
            if (!columns.contains(QString::fromLatin1(f.name).toLower()))
                missingFields << tableName(def.table) + '.' + QString::fromLatin1(f.name);
    }
    if (missingTables.isEmpty() && missingFields.isEmpty()) return Result::success();
    QStringList what;
    if (!missingTables.isEmpty()) what << QStringLiteral("없는 표: ") + missingTables.join(", ");
    if (!missingFields.isEmpty()) what << QStringLiteral("없는 필드: ") + missingFields.join(", ");
    // Every gap is gathered before answering, so a missing MsgMms and a missing Member2.BsCheck
    // come in one message. The tables part comes first, and the parts are joined by "; ".
    return detail::unknownShape(path, what.join("; "));
}

} // namespace data::schema
