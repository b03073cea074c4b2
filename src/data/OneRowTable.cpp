#include "data/OneRowTable.h"

#include "data/Schema.h"
#include "data/SqlSupport.h"

namespace data::detail {

QString firstRowSelect(Table table, std::initializer_list<const char*> fields) {
    QStringList names;
    for (const char* field : fields)
        names << QString::fromLatin1(field);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(names.join(", "), tableName(table));
}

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
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                                   .arg(name, assignments.join(", "));
        if (Result updated = db.exec(query, table, update, bound); !updated.ok()) return updated;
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
