/*
 * Resolves the names written in report texts. field finds "Set.Field" in one row of a data set,
 * and rowCount gives how many rows the report runs over. expandExpressions replaces each bracketed
 * name by trying built-in names first, then variables, then fields, and keeps any name it cannot
 * resolve.
 */
#include "output/report/ReportData.h"

#include <optional>

namespace output::report {

QVariant ReportData::field(const QString& reference, int row) const {
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    // With no dot, or a dot in first place (an empty set name), the result is invalid.
    if (dot <= 0) return {};
    const QString setName = reference.left(dot).trimmed();
    QString fieldName = reference.mid(dot + 1).trimmed();
    // A quoted field name such as Set."My Field" loses its quotes. A lone '"' is shorter than 2
    // and is kept.
    if (fieldName.size() >= 2 && fieldName.startsWith(QLatin1Char('"')) &&
        fieldName.endsWith(QLatin1Char('"')))
        fieldName = fieldName.mid(1, fieldName.size() - 2);
    for (const DataSet& set : dataSets) {
        // Only the first set with a matching name is searched. A later set with the same name is
        // never reached, even when the row or field is missing.
        if (set.name.compare(setName, Qt::CaseInsensitive) != 0) continue;
        if (row < 0 || row >= set.rows.size()) return {};
        const auto& values = set.rows.at(row);
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key().compare(fieldName, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }
    return {};
}

int ReportData::rowCount() const {
    if (dataSets.isEmpty()) return 1;
    // An empty first set still counts as one row, so the template's pages are produced once.
    return std::max<int>(1, int(dataSets.first().rows.size()));
}

namespace {

// Variables are named without regard to case, like every other name in brackets.
std::optional<QString> variableValue(const ReportData& data, const QString& name) {
    // An exact match wins over case-insensitive ones. With both "Name" and "NAME" defined, [NAME]
    // gets its own value; otherwise the first case-insensitive match in hash order is taken.
    const auto exact = data.variables.constFind(name);
    if (exact != data.variables.cend()) return *exact;
    for (auto it = data.variables.cbegin(); it != data.variables.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return *it;
    return std::nullopt;
}

} // namespace

QString expandExpressions(const QString& text, const ReportData& data, const PageContext& page,
                          bool escapeHtml) {
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A '[' with no later ']' ends the scan, and the rest is copied as it is. "[a[b]" gives
        // the name "a[b".
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) break;
        out += QStringView(text).mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1).trimmed();
        std::optional<QString> value;
        // The built-in names are checked before variables, so a variable named Date or Page# is
        // never used. A field holding a QImage is not turned into text, and its brackets stay.
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            value = data.preparedAt.toString(QStringLiteral("yyyy-MM-dd"));
        else if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            value = data.preparedAt.toString(QStringLiteral("HH:mm:ss"));
        else if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
            value = QString::number(page.pageNumber);
        else if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            value = QString::number(page.totalPages);
        else if (const std::optional<QString> variable = variableValue(data, name))
            value = variable;
        else if (const QVariant v = data.field(name, page.row);
                 v.isValid() && v.typeId() != QMetaType::QImage)
            value = v.toString();
        // Unresolved names are copied with their brackets and are never HTML-escaped.
        if (value) {
            out += escapeHtml ? value->toHtmlEscaped() : *value;
        } else {
            out += QStringView(text).mid(open, close - open + 1);
        }
        // Scanning resumes after ']', so brackets inside a replaced value are never expanded
        // again.
        pos = close + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

} // namespace output::report
