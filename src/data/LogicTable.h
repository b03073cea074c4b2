#pragma once

#include "data/Database.h"

namespace data {

// The option record: the raw texts of `Check1` and `Check2`. Deciding what ticks a box is the
// caller's business (only "True" does); the table only stores text.
struct LogicFlags {
    QString check1;
    QString check2;
    bool hasRecord = false; // false for an empty table: both texts are then empty
};

class LogicTable {
public:
    // "True" or "False".
    static QString flagText(bool ticked);

    // The first record. Fails when the database is not open or cannot be read.
    static Outcome<LogicFlags> read(Database& db);

    // The exit save: edit the first record (an empty table gets a new one), set `Check1`, post; edit
    // again, set `Check2`, post. When the first post fails nothing was stored; when the second fails
    // `Check1` stays stored. InUseElsewhere carries the address book's "in use elsewhere" message.
    static Result write(Database& db, const QString& check1, const QString& check2);
};

} // namespace data
