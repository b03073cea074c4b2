/*
 * Wraps the rows returned by `Member2Table::list` in a read-only three-column table model.
 * `reload` replaces the whole cached list inside a model reset, so attached views drop their old
 * indexes. After that, `data`, `headerData` and `flags` answer from the cached list without
 * reading the database again.
 */
#include "messaging/mms/TargetModel.h"

#include <QColor>

namespace messaging::mms {

TargetModel::TargetModel(data::Database& db, QObject* parent)
    : QAbstractTableModel(parent)
    , db_(db) {}

data::Result TargetModel::reload() {
    data::Outcome<QList<data::TargetRow>> read = data::Member2Table::list(db_);
    beginResetModel();
    // A failed read empties the grid rather than keeping stale rows, and the failure goes back to
    // the caller through `read.result`.
    rows_ = read.ok() ? read.value : QList<data::TargetRow>{};
    endResetModel();
    return read.result;
}

int TargetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TargetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TargetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const data::TargetRow& row = rows_[index.row()];
    switch (index.column()) {
    case Name:
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    case Hp:
        return role == Qt::DisplayRole ? QVariant(row.hp) : QVariant();
    case BsCheck:
        if (role == Qt::CheckStateRole)
            return row.bsCheck == QLatin1String("True") ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

QVariant TargetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers count from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::BackgroundRole) return QColor(210, 222, 255);
    if (role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"이름", "휴대폰번호", "발송완료"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QString();
}

Qt::ItemFlags TargetModel::flags(const QModelIndex& index) const {
    // No checkable or editable flag is given, so the sent box shows its state but cannot be
    // toggled in the grid.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace messaging::mms
