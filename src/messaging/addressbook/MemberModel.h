#pragma once

#include "data/AddressTables.h"

#include <QSqlTableModel>

namespace messaging::addressbook {

// `Member` as the address grid shows it: the columns of the table with their titles, and the title of
// the column the rows are ordered by highlighted.
class MemberModel : public QSqlTableModel {
    Q_OBJECT
public:
    enum Column { Id, Name, Hp, Bigo1, Bigo2, Mast };

    MemberModel(QObject* parent, const QSqlDatabase& db);

    // Orders the rows by the field of `column` and reads them afresh.
    void orderBy(Column column);
    Column orderColumn() const { return order_; }
    static QString fieldOf(Column column);
    static data::MemberOrder orderOf(Column column);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Column order_ = Mast;
};

} // namespace messaging::addressbook
