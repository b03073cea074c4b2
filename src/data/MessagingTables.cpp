/*
 * Gives each messaging table a class of static calls over Database. Reads run through db.exec and
 * return an Outcome, writes go through db.write via writeOne or insertRow, and texts are checked
 * against their column widths before any write. Member2 also works as a queue: claimNext marks one
 * unsent row as held by a client for some seconds. markClaimSent or holdFailed then settle or
 * extend that claim, each only for the client that holds it.
 */
#include "data/MessagingTables.h"

#include "data/OneRowTable.h"
#include "data/Schema.h"
#include "data/SqlSupport.h"

namespace data {

namespace {

Outcome<qint64> insertRow(Database& db, Table table, const QString& sql, const QVariantList& values) {
    return detail::insertReturningKey(db, table, sql, values);
}

// db.write takes a callable returning Result; this one runs a single exec of the statement.
Result writeOne(Database& db, Table table, const QString& sql, const QVariantList& values) {
    return db.write(table, [&] {
        QSqlQuery query;
        return db.exec(query, table, sql, values);
    });
}

} // namespace

Outcome<QList<TargetRow>> Member2Table::list(Database& db) {
    QSqlQuery query;
    Result result = db.exec(query, Table::Member2,
                            QStringLiteral("SELECT Mast, Name, Hp, Fax, BsCheck FROM Member2 ORDER BY Mast"));
    if (!result.ok()) return Outcome<QList<TargetRow>>::failure(result);
    QList<TargetRow> rows;
    while (query.next())
        rows.append(TargetRow{query.value(0).toLongLong(), query.value(1).toString(),
                              query.value(2).toString(), query.value(3).toString(),
                              query.value(4).toString()});
    return {result, rows};
}

Outcome<int> Member2Table::count(Database& db) {
    QSqlQuery query;
    Result result = db.exec(query, Table::Member2, QStringLiteral("SELECT count(*) FROM Member2"));
    if (!result.ok()) return Outcome<int>::failure(result);
    // A result with no row counts as 0.
    return {result, query.next() ? query.value(0).toInt() : 0};
}

Outcome<bool> Member2Table::containsBsCheck(Database& db, const QString& bsCheck) {
    QSqlQuery query;
    Result result =
        db.exec(query, Table::Member2, QStringLiteral("SELECT 1 FROM Member2 WHERE BsCheck = ? LIMIT 1"),
                {detail::text(bsCheck)});
    if (!result.ok()) return Outcome<bool>::failure(result);
    // True when at least one row has exactly that BsCheck text.
    return {result, query.next()};
}

Result Member2Table::clear(Database& db) {
    return writeOne(db, Table::Member2, QStringLiteral("DELETE FROM Member2"), {});
}

Outcome<qint64> Member2Table::append(Database& db, const QString& name, const QString& hp) {
    // Name, then Hp, is checked against its column width. The first that does not fit returns its
    // failure and nothing is inserted; Fax and BsCheck start empty.
    for (const auto& [field, text] : {std::pair{"Name", &name}, std::pair{"Hp", &hp}})
        if (Result fits = schema::checkWidth(Table::Member2, field, *text); !fits.ok())
            return Outcome<qint64>::failure(fits);
    return insertRow(db, Table::Member2,
                     QStringLiteral("INSERT INTO Member2 (Name, Hp, Fax, BsCheck) VALUES (?, ?, '', '')"),
                     {detail::text(name), detail::text(hp)});
}

Result Member2Table::setBsCheck(Database& db, qint64 mast, const QString& bsCheck) {
    if (Result fits = schema::checkWidth(Table::Member2, "BsCheck", bsCheck); !fits.ok()) return fits;
    return writeOne(db, Table::Member2, QStringLiteral("UPDATE Member2 SET BsCheck = ? WHERE Mast = ?"),
                    {detail::text(bsCheck), mast});
}

Result Member2Table::remove(Database& db, qint64 mast) {
    return writeOne(db, Table::Member2, QStringLiteral("DELETE FROM Member2 WHERE Mast = ?"), {mast});
}

Outcome<TargetRow> Member2Table::claimNext(Database& db, const QString& client, int seconds) {
    if (Result fits = schema::checkWidth(Table::Member2, "ClaimedBy", client); !fits.ok())
        return Outcome<TargetRow>::failure(fits);
    // On a server the inner SELECT skips rows another client is claiming at this moment; the outer
    // test of ClaimedUntil makes the claim safe even where it does not (it re-reads the row).
    const QString now = db.nowSeconds();
    // The SQL text from db.nowSeconds() is placed three times: as the base of the new ClaimedUntil
    // and in both tests. With now 1000 and seconds 30, ClaimedUntil becomes 1030, and other
    // clients skip the row until then. Rows with BsCheck 'True' are never claimed, and the lowest
    // Mast goes first.
    const QString sql =
        QStringLiteral("UPDATE Member2 SET ClaimedBy = ?, ClaimedUntil = %1 + ? "
                       "WHERE Mast = (SELECT Mast FROM Member2 WHERE BsCheck <> 'True' AND ClaimedUntil < %1 "
                       "ORDER BY Mast LIMIT 1%2) AND ClaimedUntil < %1 "
                       "RETURNING Mast, Name, Hp, Fax, BsCheck")
            .arg(now,
                 db.engine() == Engine::Postgres ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QString());
    // When no row is free the write still succeeds, and an empty TargetRow is returned.
    TargetRow row;
    Result result = db.write(Table::Member2, [&]() -> Result {
        QSqlQuery query;
        Result claimed = db.exec(query, Table::Member2, sql, {detail::text(client), seconds});
        if (claimed.ok() && query.next())
            row = TargetRow{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString(), query.value(4).toString()};
        // Ends the RETURNING statement inside the callable, before db.write returns.
        query.finish();
        return claimed;
    });
    return {result, result.ok() ? row : TargetRow{}};
}

Result Member2Table::markClaimSent(Database& db, qint64 mast, const QString& client) {
    // The ClaimedBy test makes this update nothing for a client whose claim has passed to another.
    return writeOne(db, Table::Member2,
                    QStringLiteral("UPDATE Member2 SET BsCheck = 'True', ClaimedBy = '', ClaimedUntil = 0 "
                                   "WHERE Mast = ? AND ClaimedBy = ?"),
                    {mast, detail::text(client)});
}

Result Member2Table::holdFailed(Database& db, qint64 mast, const QString& client, int seconds) {
    // Extends the same client's hold by seconds from now, so claimNext skips the row until then.
    // BsCheck stays unchanged, so the row is claimed again afterwards.
    return writeOne(
        db, Table::Member2,
        QStringLiteral("UPDATE Member2 SET ClaimedUntil = %1 + ? WHERE Mast = ? AND ClaimedBy = ?")
            .arg(db.nowSeconds()),
        {seconds, mast, detail::text(client)});
}

Outcome<AccountRow> MsgUsrTable::read(Database& db) {
    QSqlQuery query;
    Result result =
        db.exec(query, Table::MsgUsr,
                detail::firstRowSelect(db, Table::MsgUsr, {"MyId", "SmsJemok", "SmsCallback", "Pass"}));
    if (!result.ok()) return Outcome<AccountRow>::failure(result);
    AccountRow account;
    // An empty table gives a default AccountRow; the final true marks that a record was found.
    if (query.next()) {
        account = AccountRow{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString(), true};
    }
    return {result, account};
}

Result MsgUsrTable::write(Database& db, const AccountRow& account) {
    // All four fields go into the first row in one store.
    return detail::storeInFirstRow(db, Table::MsgUsr,
                                   {{"MyId", account.myId},
                                    {"SmsJemok", account.smsJemok},
                                    {"SmsCallback", account.smsCallback},
                                    {"Pass", account.pass}});
}

Outcome<QList<TemplateRow>> MsgMmsTable::list(Database& db) {
    QSqlQuery query;
    Result result = db.exec(query, Table::MsgMms, QStringLiteral("SELECT Id, Memo FROM MsgMms ORDER BY Id"));
    if (!result.ok()) return Outcome<QList<TemplateRow>>::failure(result);
    QList<TemplateRow> rows;
    while (query.next())
        rows.append(TemplateRow{query.value(0).toLongLong(), query.value(1).toString()});
    return {result, rows};
}

// A memo too wide for its column fails before any write.
Outcome<qint64> MsgMmsTable::append(Database& db, const QString& memo) {
    if (Result fits = schema::checkWidth(Table::MsgMms, "Memo", memo); !fits.ok())
        return Outcome<qint64>::failure(fits);
    return insertRow(db, Table::MsgMms, QStringLiteral("INSERT INTO MsgMms (Memo) VALUES (?)"),
                     {detail::text(memo)});
}

Result MsgMmsTable::remove(Database& db, qint64 id) {
    return writeOne(db, Table::MsgMms, QStringLiteral("DELETE FROM MsgMms WHERE Id = ?"), {id});
}

} // namespace data
