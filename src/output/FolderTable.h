#pragma once

#include <QStringListModel>

namespace output {

// TbFolder: the batch save's list of folder names, one text field `List` per row. Rows keep the order
// in which they were added; names longer than the field are cut to its size.
class FolderTable : public QStringListModel {
    Q_OBJECT
public:
    using QStringListModel::QStringListModel;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Fills the table from FolderList.txt at `path`. Returns the reader's error text, empty on success.
    QString load(const QString& path);
    // Writes the whole table to FolderList.txt at `path`. Returns an error text, empty on success.
    QString save(const QString& path) const;
    // Drops every row.
    void clear() { setStringList({}); }
};

} // namespace output
