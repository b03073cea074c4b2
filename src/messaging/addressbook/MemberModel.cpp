/*
 * Presents the Member table to the address grid through a QSqlTableModel. Edits stay in the model
 * until submitAll, and every row is loaded at each reordering. The Column enum indexes the field
 * names, the order choices and the header titles alike, so its order must follow the table's
 * columns.
 */
#include "messaging/addressbook/MemberModel.h"

#include <QBrush>
#include <QColor>

namespace messaging::addressbook {

MemberModel::MemberModel(QObject* parent, const QSqlDatabase& db)
    : QSqlTableModel(parent, db) {
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

QString MemberModel::fieldOf(Column column) {
    // Indexed by Column, so the entries follow the enum's order.
    static const char* const fields[] = {"Id", "Name", "Hp", "Bigo1", "Bigo2", "Mast"};
    return QString::fromLatin1(fields[column]);
}

data::MemberOrder MemberModel::orderOf(Column column) {
    switch (column) {
    case Id:
        return data::MemberOrder::RowKey;
    case Name:
        return data::MemberOrder::Name;
    case Hp:
        return data::MemberOrder::Hp;
    case Bigo1:
        return data::MemberOrder::Bigo1;
    case Bigo2:
        return data::MemberOrder::Bigo2;
    case Mast:
        break;
    }
    return data::MemberOrder::Mast;
}

void MemberModel::orderBy(Column column) {
    order_ = column;
    setSort(column, Qt::AscendingOrder);
    select();
    // Fetching every row makes rowCount the full count, which row lookups, navigation to the last
    // row and the send walk rely on.
    while (canFetchMore())
        fetchMore();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant MemberModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        static const char* const titles[] = {"", "이름", "휴대폰번호", "비고1", "비고2", ""};
        if (role == Qt::DisplayRole && section >= 0 && section < 6) return QString::fromUtf8(titles[section]);
        if (role == Qt::BackgroundRole) {
            // Compared by field name. The title of the column the rows are ordered by gets a
            // slightly different shade from the others.
            const bool ordered = fieldOf(Column(section)).compare(fieldOf(order_), Qt::CaseInsensitive) == 0;
            return QBrush(ordered ? QColor(200, 222, 255) : QColor(210, 222, 255));
        }
    }
    return QSqlTableModel::headerData(section, orientation, role);
}

} // namespace messaging::addressbook
