#pragma once

#include <QStringListModel>

namespace output {

// TbFolder: the batch save's list of folder names, one text field `List` per row. Rows keep the order
// in which they were added; names longer than the field are cut to its size.
class FolderTable : public QStringListModel {
    Q_OBJECT
public:
    explicit FolderTable(QObject* parent = nullptr);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Fills the table from FolderList.txt at `path`. Returns the reader's error text, empty on success.
    // After a failure the table stays empty and remembers that the file on disk was not understood.
    QString load(const QString& path);
    // Writes the whole table to FolderList.txt at `path`. Returns an error text, empty on success.
    QString save(const QString& path);
    // Drops every row.
    void clear();

    // The last load failed: the file holds names this table does not, so writing it back would lose
    // them.
    bool loadFailed() const { return loadFailed_; }
    // Rows were added, removed or renamed since the table was last loaded, saved or cleared.
    bool modified() const { return modified_; }

    // "앗! 폴더명칭 목록 파일을 읽을 수 없습니다..!" with the path and the reason.
    static QString unreadableMessage(const QString& path, const QString& reason);
    // "앗! 폴더명칭 목록을 저장할 수 없습니다..!" with the path and the reason.
    static QString notSavedMessage(const QString& path, const QString& reason);
    // Asked before a list that could not be read is replaced by the edited one.
    static const QString kReplaceUnreadableQuestion;

private:
    void resetState(bool loadFailed);

    bool loadFailed_ = false;
    bool modified_ = false;
};

} // namespace output
