#pragma once

#include "data/DataResult.h"

#include <QSqlDatabase>
#include <QStringList>

#include <span>

namespace data {

// Widths of the text fields in code page 949 bytes (a Hangul syllable counts 2). Writes through the
// table classes refuse a wider text with Status::TooLong; editors should use these as input limits.
// The address-book widths are the classic field sizes; the others are chosen to hold what the MMS
// window and its send records can carry (subject 67 bytes, a scrambled password of 255 bytes as hex,
// a message of 2000 bytes). `Member2` takes its texts from `Member`, so it has the same widths.
namespace widths {
inline constexpr int kLogicCheck = 5; // "True" / "False"
inline constexpr int kMemberName = 40;
inline constexpr int kMemberHp = 20;
inline constexpr int kMemberBigo1 = 20;
inline constexpr int kMemberBigo2 = 20;
inline constexpr int kMember2Name = 40;
inline constexpr int kMember2Hp = 20;
inline constexpr int kMember2Fax = 20;
inline constexpr int kMember2BsCheck = 5;
inline constexpr int kMsgUsrMyId = 40;
inline constexpr int kMsgUsrSmsJemok = 67;
inline constexpr int kMsgUsrSmsCallback = 40;
inline constexpr int kMsgUsrPass = 510;
inline constexpr int kMsgMmsMemo = 2000;
} // namespace widths

namespace schema {

// Written into the file header when the database is created, so the file identifies itself.
inline constexpr int kApplicationId = 0x50584F52; // "PXOR"
inline constexpr int kVersion = 1;                // PRAGMA user_version

enum class FieldKind { Text, Integer, AutoKey };

struct Field {
    const char* name;
    FieldKind kind;
    int width; // text width in code page 949 bytes; 0 for the integer kinds
};

struct TableShape {
    Table table;
    const char* rowKey;            // column definition of an internal row key the program adds, or nullptr
    std::span<const Field> fields; // the fields the program works with
};

// Every table with the fields the program relies on.
std::span<const TableShape> tables();

// Width of `field` of `table` in code page 949 bytes; 0 when it has none or is unknown.
int fieldWidth(Table table, const char* field);

// Ok, or TooLong with a message naming the field, when `text` is wider than the field.
Result checkWidth(Table table, const char* field, const QString& text);

// The statements that create every table and index of an empty database, in order.
QStringList createStatements();

// Ok when `db` (open) holds every table with every field of tables(); otherwise UnknownShape
// (message names what is missing), Damaged when the file cannot be read as a database, or another
// failure. Reads only.
Result checkShape(const QSqlDatabase& db, const QString& path);

} // namespace schema
} // namespace data
