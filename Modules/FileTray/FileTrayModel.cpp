/*
 * Answers a view's questions about the tray's files from the rows its base class keeps, and merges
 * the base's structural signals into one that announces both the count and the id list.
 */
#include "Modules/FileTray/FileTrayModel.h"

namespace korvel {

FileTrayModel::FileTrayModel(QObject* parent) : KeyedListModel<FileTrayRowData, QString>(parent)
{
    // Inserts, removals, moves and resets can change the ids or their order. A row whose content
    // changes keeps its id, so dataChanged is not connected.
    connect(this, &QAbstractItemModel::rowsInserted, this, &FileTrayModel::fileIdsChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FileTrayModel::fileIdsChanged);
    connect(this, &QAbstractItemModel::rowsMoved, this, &FileTrayModel::fileIdsChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &FileTrayModel::fileIdsChanged);
}

QStringList FileTrayModel::fileIds() const
{
    QStringList ids;
    ids.reserve(rowCount());
    for (const FileTrayRowData& row : rows())
        ids.append(row.id);
    return ids;
}

QString FileTrayModel::pathOf(const QString& id) const
{
    const int row = rowOf(id);
    return row < 0 ? QString() : rows()[size_t(row)].path;
}

QVariant FileTrayModel::data(const QModelIndex& index, int role) const
{
    const FileTrayRowData* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case FileIdRole:
        return row->id;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row->displayName;
    case PathRole:
        return row->path;
    case MetadataRole:
        return row->metadata;
    }
    return {};
}

QHash<int, QByteArray> FileTrayModel::roleNames() const
{
    // QML delegates bind to these names; data() also answers DisplayRole, which has no name here.
    return {{FileIdRole, "fileId"}, {DisplayNameRole, "displayName"}, {PathRole, "path"}, {MetadataRole, "metadata"}};
}

} // namespace korvel

#include "moc_FileTrayModel.cpp"
