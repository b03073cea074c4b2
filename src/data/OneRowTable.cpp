/*
 * Builds and runs the SQL for the single-record tables and for keyed inserts: a select of the
 * oldest row, an insert that reads back its new key, and an update-or-insert of the oldest row.
 * Both writes go through Database::write, so each runs in its own edit or joins the caller's.
 */
#include "data/OneRowTable.h"

#include "data/Schema.h"
#include "data/SqlSupport.h"

namespace data::detail {

QString firstRowSelect(const Database& db, Table table, std::initializer_list<const char*> fields) {
    QStringList names;
    for (const char* field : fields)
        names << QString::fromLatin1(field);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
        .arg(names.join(", "), tableName(table), db.insertionKey(table));
}

// The key column is chosen here, Mast for Member2 and Id for the rest. A failed insert, or one
// that returns no row, gives key 0 in the outcome.
Outcome<qint64> insertReturningKey(Database& db, Table table, const QString& sql,
                                   const QVariantList& values) {
    qint64 key = 0;
    const QString keyField = table == Table::Member2 ? QStringLiteral("Mast") : QStringLiteral("Id");
    Result result = db.write(table, [&]() -> Result {
        QSqlQuery query;
        Result inserted = db.exec(query, table, sql + QStringLiteral(" RETURNING ") + keyField, values);
        if (inserted.ok() && query.next()) key = query.value(0).toLongLong();
        query.finish();
        return inserted;
    });
    return {result, result.ok() ? key : 0};
}

// Every text value is checked against its width before the write starts, so a single text that is
// too wide leaves the row untouched. Other values are bound as given.
Result storeInFirstRow(Database& db, Table table, std::initializer_list<FieldValue> values) {
    QStringList fields;
    QStringList assignments;
    QVariantList bound;
    for (const FieldValue& v : values) {
        if (v.value.typeId() == QMetaType::QString) {
            const QString text = v.value.toString();
            if (Result fits = schema::checkWidth(table, v.field, text); !fits.ok()) return fits;
            bound << detail::text(text);
        } else {
            bound << v.value;
        }
        fields << QString::fromLatin1(v.field);
        assignments << fields.last() + QStringLiteral(" = ?");
    }
    const QString name = tableName(table);
    return db.write(table, [&]() -> Result {
        QSqlQuery query;
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = (SELECT min(%3) FROM %1)")
                                   .arg(name, assignments.join(", "), db.insertionKey(table));
        if (Result updated = db.exec(query, table, update, bound); !updated.ok()) return updated;
        // An empty table updates no row. The insert then reuses the same bound values in the same
        // field order, so four fields give four question marks in VALUES.
        if (query.numRowsAffected() > 0) return Result::success();
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, fields.join(", "), marks.join(", "));
        return db.exec(query, table, insert, bound);
    });
}

} // namespace data::detail
