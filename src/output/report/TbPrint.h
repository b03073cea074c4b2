#pragma once

#include "output/report/ReportData.h"

#include <QImage>
#include <QList>

namespace output::report {

// The in-memory table a print run hands to the report: one field, Graphic. Opening starts it empty;
// editing an empty table inserts a row; posting keeps the row; closing drops every row.
class TbPrint {
public:
    void Open();
    void Close();
    bool Active() const { return active_; }
    // Starts editing the current row, inserting one when the table is empty.
    void Edit();
    bool Editing() const { return editing_; }
    void setGraphic(const QImage& picture) { pending_ = picture; }
    void Post();
    // Drops an unposted row.
    void Cancel();

    int RecordCount() const { return int(rows_.size()); }
    QImage Graphic(int row = 0) const { return rows_.value(row); }
    // The table as the report sees it: the data set frTbCode.
    DataSet asDataSet() const;

private:
    bool active_ = false;
    bool editing_ = false;
    QImage pending_;
    QList<QImage> rows_;
};

} // namespace output::report
