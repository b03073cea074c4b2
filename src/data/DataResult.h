#pragma once

#include <QString>

#include <utility>

namespace data {

// The six local tables. They all live in the one database file of DataDir.
enum class Table { Logic, Mast, Member, Member2, MsgUsr, MsgMms };

// Name of `table` in the database, as the program's code uses it ("Logic", "Mast", ...).
QString tableName(Table table);

enum class Status {
    Ok,
    // The file exists but is not a readable database (foreign bytes, truncated, corrupt pages).
    Damaged,
    // A readable database, but not ours: tables or fields are missing, or a newer program made it.
    UnknownShape,
    // Another running copy of the program holds the database for writing (an edit in progress there).
    InUseElsewhere,
    // A text is wider than its field (widths are code page 949 bytes).
    TooLong,
    // The database is not open.
    NotOpen,
    // The team server cannot be reached (down, network, restarted under us).
    ServerDown,
    // The team server refused the login (user or password).
    LoginRefused,
    // Anything else: folder not writable, disk full, an unexpected driver error.
    Failed,
};

// Outcome of a database operation. `message` is the text to show the user (empty when ok); for
// InUseElsewhere it is exactly the program's "in use elsewhere" message for the table concerned.
struct Result {
    Status status = Status::Ok;
    QString message;

    bool ok() const { return status == Status::Ok; }
    static Result success() { return {}; }
};

// A value read from the database together with how the read went. `value` is default-constructed
// unless the result is ok.
template <typename T> struct Outcome {
    Result result;
    T value{};

    bool ok() const { return result.ok(); }
    Status status() const { return result.status; }
    static Outcome failure(Result r) { return Outcome{std::move(r), T{}}; }
};

// The two "in use elsewhere" messages, verbatim. "\n\r" is the line break pair of the program's
// message boxes (line feed, then carriage return).
// For `Mast`, `Member` and `Logic` (the address book and the option table):
extern const QString kInUseAddressBookMessage;
// For `Member2`, `MsgUsr` and `MsgMms` (the MMS window):
extern const QString kInUseMessagingMessage;

// The message above that belongs to `table`.
const QString& inUseMessage(Table table);

} // namespace data
