#pragma once

#include "data/MessagingTables.h"

#include <QAbstractTableModel>

namespace data {
class Database;
}

namespace messaging::mms {

// `Member2` for the targets grid, read-only: name, number and the sent mark (a check box ticked for
// "True"). Rows are in `Mast` order, the order of a send run.
class TargetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Hp, BsCheck, ColumnCount };

    explicit TargetModel(data::Database& db, QObject* parent = nullptr);

    // Reads the table again; a failed read leaves the grid empty and is returned.
    data::Result reload();
    const QList<data::TargetRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    data::Database& db_;
    QList<data::TargetRow> rows_;
};

} // namespace messaging::mms
