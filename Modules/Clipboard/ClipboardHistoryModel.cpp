/*
 * Serves the history rows to views: data() maps a role to one field of the entry, and roleNames()
 * gives the names QML delegates use. A role added for QML needs an entry in both.
 */
#include "Modules/Clipboard/ClipboardHistoryModel.h"

namespace korvel {

qint64 ClipboardHistoryModel::entryIdAt(int row) const
{
    // The range is checked before the cast, since -1 as size_t would be a huge index.
    return row >= 0 && row < rowCount() ? rows()[size_t(row)].id : -1;
}

QVariant ClipboardHistoryModel::data(const QModelIndex& index, int role) const
{
    const ClipboardEntry* entry = rowAt(index);
    if (!entry)
        return {};
    switch (role) {
    case EntryIdRole:
        return entry->id;
    case KindRole:
        return rawValue(entry->kind);
    case Qt::DisplayRole:
    case TextRole:
        return entry->text;
    case ThumbnailPathRole:
        // Without a thumbnail this is an empty string, which ClipboardPanel::thumbnailSource()
        // passes on as an empty source.
        return entry->thumbnailPath.value_or(QString());
    case CreatedAtRole:
        return entry->createdAt.seconds;
    case IsFavouriteRole:
        return entry->isFavourite;
    }
    return {};
}

QHash<int, QByteArray> ClipboardHistoryModel::roleNames() const
{
    return {{EntryIdRole, "entryId"},       {KindRole, "kind"},           {TextRole, "text"},
            {ThumbnailPathRole, "thumbnailPath"}, {CreatedAtRole, "createdAt"}, {IsFavouriteRole, "isFavourite"}};
}

} // namespace korvel

#include "moc_ClipboardHistoryModel.cpp"
