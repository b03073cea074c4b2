/*
 * Keeps picture rows for a data set named frTbCode, with a one-picture edit buffer. Open and Close
 * empty everything, Edit copies the first row into pending_, Post writes it back and Cancel drops
 * it.
 */
#include "output/report/TbPrint.h"

namespace output::report {

void TbPrint::Open() {
    rows_.clear();
    editing_ = false;
    pending_ = {};
    active_ = true;
}

void TbPrint::Close() {
    rows_.clear();
    editing_ = false;
    pending_ = {};
    active_ = false;
}

void TbPrint::Edit() {
    if (!active_) return;
    editing_ = true;
    pending_ = rows_.isEmpty() ? QImage() : rows_.first();
}

void TbPrint::Post() {
    if (!active_ || !editing_) return;
    // Post only ever fills or replaces the first row.
    if (rows_.isEmpty())
        rows_.append(pending_);
    else
        rows_.first() = pending_;
    editing_ = false;
    pending_ = {};
}

void TbPrint::Cancel() {
    editing_ = false;
    pending_ = {};
}

DataSet TbPrint::asDataSet() const {
    DataSet set{QStringLiteral("frTbCode"), {}};
    for (const QImage& picture : rows_)
        set.rows.append({{QStringLiteral("Graphic"), picture}});
    return set;
}

} // namespace output::report
