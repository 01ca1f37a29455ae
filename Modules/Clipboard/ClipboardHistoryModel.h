#pragma once
// The clipboard panel's rows: the loaded page of the history, one row per entry, changed
// row by row as entries arrive, move up, change or go.

#include "Core/KeyedListModel.h"
#include "Storage/ClipboardEntry.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class ClipboardHistoryModel : public KeyedListModel<ClipboardEntry, qint64> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The clipboard history store owns its rows.")
public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        KindRole,
        TextRole,
        ThumbnailPathRole,
        CreatedAtRole,
        IsFavouriteRole,
    };

    using KeyedListModel::KeyedListModel;

    // The row of the entry with that id; -1 when it is not on the page.
    Q_INVOKABLE int rowOfEntry(qint64 id) const { return rowOf(id); }
    // The id of the entry in `row`; -1 when there is no such row.
    Q_INVOKABLE qint64 entryIdAt(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


protected:
    qint64 keyOf(const ClipboardEntry& entry) const override { return entry.id; }
};

} // namespace korvel
