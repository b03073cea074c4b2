/*
 * Implements the address book tables over Database. Reads run through Database::exec with Member
 * or Mast as the table whose messages an error uses. Each change to Member runs inside
 * Database::write, so it joins the caller's edit or posts an edit of its own. insert and update
 * check the widths of the four text fields against the schema first, so a text that is too wide is
 * refused before any SQL runs.
 */
#include "data/AddressTables.h"

#include "data/OneRowTable.h"
#include "data/Schema.h"
#include "data/SqlSupport.h"

namespace data {

namespace {

// Checks Name, Hp, Bigo1 and Bigo2 in that order and returns the first refusal.
Result checkMemberWidths(const MemberRow& row) {
    const std::pair<const char*, const QString*> texts[] = {
        {"Name", &row.name}, {"Hp", &row.hp}, {"Bigo1", &row.bigo1}, {"Bigo2", &row.bigo2}};
    for (const auto& [field, text] : texts)
        if (Result fits = schema::checkWidth(Table::Member, field, *text); !fits.ok()) return fits;
    return Result::success();
}

// The order matches the placeholders of the INSERT and UPDATE statements: four texts, then mast.
// update appends the id for its WHERE clause.
QVariantList memberValues(const MemberRow& row) {
    return {detail::text(row.name), detail::text(row.hp), detail::text(row.bigo1), detail::text(row.bigo2),
            row.mast};
}

// Returns the first column of the first row. A query with no row gives 0 together with the
// successful result.
Outcome<int> singleInt(Database& db, Table table, const QString& sql) {
    QSqlQuery query;
    Result result = db.exec(query, table, sql);
    if (!result.ok()) return Outcome<int>::failure(result);
    return {result, query.next() ? query.value(0).toInt() : 0};
}

} // namespace

Outcome<int> MastTable::read(Database& db) {
    return singleInt(db, Table::Mast, detail::firstRowSelect(db, Table::Mast, {"Mast"}));
}

Result MastTable::store(Database& db, int value) {
    return detail::storeInFirstRow(db, Table::Mast, {{"Mast", value}});
}

// list() builds its ORDER BY only from these fixed names. The final return covers a value outside
// the enum.
QString MemberTable::orderField(MemberOrder order) {
    switch (order) {
    case MemberOrder::RowKey:
        return QStringLiteral("Id");
    case MemberOrder::Mast:
        return QStringLiteral("Mast");
    case MemberOrder::Name:
        return QStringLiteral("Name");
    case MemberOrder::Hp:
        return QStringLiteral("Hp");
    case MemberOrder::Bigo1:
        return QStringLiteral("Bigo1");
    case MemberOrder::Bigo2:
        return QStringLiteral("Bigo2");
    }
    return QStringLiteral("Id");
}

Outcome<QList<MemberRow>> MemberTable::list(Database& db, MemberOrder order) {
    QSqlQuery query;
    // Id as the second key gives a stable order among equal values; for example, two members with
    // the same Name come out by row key.
    const QString sql = QStringLiteral("SELECT Id, Name, Hp, Bigo1, Bigo2, Mast FROM Member ORDER BY %1, Id")
                            .arg(orderField(order));
    Result result = db.exec(query, Table::Member, sql);
    if (!result.ok()) return Outcome<QList<MemberRow>>::failure(result);
    QList<MemberRow> rows;
    // The value indexes follow the SELECT's column order: 0 is Id and 5 is Mast.
    while (query.next())
        rows.append(MemberRow{query.value(0).toLongLong(), query.value(1).toString(),
                              query.value(2).toString(), query.value(3).toString(), query.value(4).toString(),
                              query.value(5).toInt()});
    return {result, rows};
}

Outcome<int> MemberTable::count(Database& db) {
    return singleInt(db, Table::Member, QStringLiteral("SELECT count(*) FROM Member"));
}

Outcome<int> MemberTable::highestMast(Database& db) {
    // coalesce turns the NULL that max() gives on an empty table into 0.
    return singleInt(db, Table::Member, QStringLiteral("SELECT coalesce(max(Mast), 0) FROM Member"));
}

Outcome<qint64> MemberTable::insert(Database& db, const MemberRow& row) {
    if (Result fits = checkMemberWidths(row); !fits.ok()) return Outcome<qint64>::failure(fits);
    return detail::insertReturningKey(
        db, Table::Member,
        QStringLiteral("INSERT INTO Member (Name, Hp, Bigo1, Bigo2, Mast) VALUES (?, ?, ?, ?, ?)"),
        memberValues(row));
}

Result MemberTable::update(Database& db, const MemberRow& row) {
    if (Result fits = checkMemberWidths(row); !fits.ok()) return fits;
    QVariantList values = memberValues(row);
    values << row.id;
    // The lambda captures by reference, which works because write() runs it before returning.
    return db.write(Table::Member, [&] {
        QSqlQuery query;
        return db.exec(query, Table::Member,
                       QStringLiteral("UPDATE Member SET Name = ?, Hp = ?, Bigo1 = ?, Bigo2 = ?, Mast = ? "
                                      "WHERE Id = ?"),
                       values);
    });
}

// Runs the DELETE inside write(), like update, so it joins an open edit or posts one of its own.
Result MemberTable::remove(Database& db, qint64 id) {
    return db.write(Table::Member, [&] {
        QSqlQuery query;
        return db.exec(query, Table::Member, QStringLiteral("DELETE FROM Member WHERE Id = ?"), {id});
    });
}

} // namespace data
