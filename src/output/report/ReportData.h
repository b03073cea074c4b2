#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

namespace output::report {

// One named data set of rows; a field holds text, a number or a picture (QImage).
struct DataSet {
    QString name;
    QList<QHash<QString, QVariant>> rows;
};

// What a report is filled with: its data sets and variables, and the moment it was prepared.
struct ReportData {
    QList<DataSet> dataSets;
    QHash<QString, QString> variables; // [Name] in texts
    QDateTime preparedAt = QDateTime::currentDateTime();

    // A field of the current row, by "DataSet.Field" (the data set's name is matched without regard
    // to case, as is the field's). Invalid when there is no such field or row.
    QVariant field(const QString& reference, int row = 0) const;
    // Rows of the report: the rows of its first data set, at least one.
    int rowCount() const;
};

struct PageContext {
    int pageNumber = 1; // [Page#]
    int totalPages = 1; // [TotalPages]
    int row = 0;
};

// Replaces every [Name] in `text`: Date, Time, Page#, TotalPages, a variable, or DataSet.Field.
// A name that is none of these stays as it was written, brackets included, so a typing slip shows.
// `escapeHtml` escapes replaced values for rich text.
QString expandExpressions(const QString& text, const ReportData& data, const PageContext& page,
                          bool escapeHtml = false);

} // namespace output::report
