/*
 * Reads and writes the two option texts in the first row of the Logic table through the shared
 * first-row helpers.
 */
#include "data/LogicTable.h"

#include "data/OneRowTable.h"
#include "data/SqlSupport.h"

namespace data {

QString LogicTable::flagText(bool ticked) {
    return ticked ? QStringLiteral("True") : QStringLiteral("False");
}

Outcome<LogicFlags> LogicTable::read(Database& db) {
    QSqlQuery query;
    Result result =
        db.exec(query, Table::Logic, detail::firstRowSelect(db, Table::Logic, {"Check1", "Check2"}));
    if (!result.ok()) return Outcome<LogicFlags>::failure(result);
    LogicFlags flags;
    // An empty table leaves both texts empty and hasRecord false.
    if (query.next()) {
        flags.check1 = query.value(0).toString();
        flags.check2 = query.value(1).toString();
        flags.hasRecord = true;
    }
    return {result, flags};
}

Result LogicTable::write(Database& db, const QString& check1, const QString& check2) {
    // Two separate first-row stores, Check1 first; Check2 is written only when the first store
    // succeeded.
    if (Result first = detail::storeInFirstRow(db, Table::Logic, {{"Check1", check1}}); !first.ok())
        return first;
    return detail::storeInFirstRow(db, Table::Logic, {{"Check2", check2}});
}

} // namespace data
