/*
 * Keeps the folder-name list as a string model and loads or saves it through FolderListFile,
 * clipping every name that comes in through setData or load to the field size. Two flags carry the
 * state: modified_ is set by any row insertion, removal, move or data change, and loadFailed_
 * records whether the last load failed. resetState runs after the model has been refilled or
 * written, so the signals from refilling never leave modified_ set.
 */
#include "output/FolderTable.h"

#include "output/FolderListFile.h"

namespace output {

const QString FolderTable::kReplaceUnreadableQuestion =
    QStringLiteral("폴더명칭 목록 파일(FolderList.txt)을 읽지 못해 목록이 비어 있었습니다.\n\r"
                   "지금 목록으로 저장하면 파일에 있던 원래 내용은 없어집니다.\n\r"
                   "그래도 저장하시겠습니까?");

FolderTable::FolderTable(QObject* parent)
    : QStringListModel(parent) {
    // One handler serves every change signal; it only raises the flag and never clears it.
    const auto touched = [this] { modified_ = true; };
    connect(this, &QAbstractItemModel::rowsInserted, this, touched);
    connect(this, &QAbstractItemModel::rowsRemoved, this, touched);
    connect(this, &QAbstractItemModel::rowsMoved, this, touched);
    connect(this, &QAbstractItemModel::dataChanged, this, touched);
}

void FolderTable::resetState(bool loadFailed) {
    loadFailed_ = loadFailed;
    modified_ = false;
}

void FolderTable::clear() {
    setStringList({});
    resetState(false);
}

QString FolderTable::unreadableMessage(const QString& path, const QString& reason) {
    return QStringLiteral("앗! 폴더명칭 목록 파일을 읽을 수 없습니다..!\n\r%1\n\r%2").arg(path, reason);
}

QString FolderTable::notSavedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("앗! 폴더명칭 목록을 저장할 수 없습니다..!\n\r%1\n\r%2").arg(path, reason);
}

bool FolderTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Edits in either role pass through clipName, so a name longer than kNameBytes bytes is stored
    // cut at a character boundary.
    if (role == Qt::EditRole || role == Qt::DisplayRole)
        return QStringListModel::setData(index, FolderListFile::clipName(value.toString()), role);
    return QStringListModel::setData(index, value, role);
}

QVariant FolderTable::headerData(int section, Qt::Orientation orientation, int role) const {
    // The single column has an empty title.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QString();
    return QStringListModel::headerData(section, orientation, role);
}

QString FolderTable::load(const QString& path) {
    const FolderListFile::ReadResult read = FolderListFile::read(path);
    // On failure the rows are dropped and loadFailed() turns true, telling callers that saving now
    // would replace names the table never read.
    if (!read.ok()) {
        setStringList({});
        resetState(true);
        return read.error;
    }
    QStringList names;
    names.reserve(read.names.size());
    for (const QString& name : read.names)
        names << FolderListFile::clipName(name);
    setStringList(names);
    resetState(false);
    return {};
}

QString FolderTable::save(const QString& path) {
    const QString error = FolderListFile::write(path, stringList());
    // A failed write leaves both flags unchanged, so the table still reports unsaved edits and a
    // failed earlier load.
    if (error.isEmpty()) resetState(false);
    return error;
}

} // namespace output
