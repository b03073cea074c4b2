#pragma once

#include "data/Backend.h"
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
inline constexpr int kMember2ClaimedBy = 64;
} // namespace widths

namespace schema {

// Written into the file header when the database is created, so the file identifies itself.
inline constexpr int kApplicationId = 0x50584F52; // "PXOR"
// The schema's version: PRAGMA user_version in SQLite, the table PixoraSchema on a server. Version 1
// holds the six tables; version 2 adds the claims of shared send targets to Member2.
inline constexpr int kVersion = 2;

enum class FieldKind { Text, Integer, Seconds, AutoKey };

struct Field {
    const char* name;
    FieldKind kind;
    int width;     // text width in code page 949 bytes; 0 for the other kinds
    int since = 1; // the schema version that added the field
};

struct TableShape {
    Table table;
    bool rowKey;                   // the program adds a row key `Id` of its own
    std::span<const Field> fields; // the fields the program works with
};

// Every table with the fields the program relies on.
std::span<const TableShape> tables();

// Width of `field` of `table` in code page 949 bytes; 0 when it has none or is unknown.
int fieldWidth(Table table, const char* field);

// Ok, or TooLong with a message naming the field, when `text` is wider than the field.
Result checkWidth(Table table, const char* field, const QString& text);

// The statements that bring a store of `engine` from version `toVersion` - 1 to `toVersion`.
QStringList migrationStatements(Engine engine, int toVersion);

// The statements that create every table and index of an empty SQLite file at the current version,
// with the file's application id and version.
QStringList createStatements();

// Ok when the store (open, at `version`) holds every table with every field of that version;
// otherwise UnknownShape (message names what is missing) or the store's error. Reads only.
Result checkShape(Backend& backend, int version);

// Brings the open store to kVersion, creating every table in an empty one, in one transaction that
// excludes other clients doing the same. A store newer than kVersion is refused (UnknownShape).
Result migrate(Backend& backend);

} // namespace schema
} // namespace data
