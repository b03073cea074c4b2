#include "output/FolderTable.h"

#include "output/FolderListFile.h"

namespace output {

bool FolderTable::setData(const QModelIndex& index, const QVariant& value, int role) {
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
    if (!read.ok()) return read.error;
    QStringList names;
    names.reserve(read.names.size());
    for (const QString& name : read.names)
        names << FolderListFile::clipName(name);
    setStringList(names);
    return {};
}

QString FolderTable::save(const QString& path) const {
    return FolderListFile::write(path, stringList());
}

} // namespace output
