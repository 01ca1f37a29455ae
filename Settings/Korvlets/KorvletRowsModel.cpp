/*
 * Exposes the fields of each module descriptor to QML under named roles, on top of the row storage
 * in KeyedListModel.
 */
#include "Settings/Korvlets/KorvletRowsModel.h"

namespace korvel {

QVariant KorvletRowsModel::data(const QModelIndex& index, int role) const
{
    const KorvletDescriptor* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ModuleIDRole:
        return row->id;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case SymbolRole:
        return row->symbol;
    case AccentRole:
        return row->accent;
    }
    return {};
}

QHash<int, QByteArray> KorvletRowsModel::roleNames() const
{
    // Replaces the default role names, so delegates read the text as "title"; Qt::DisplayRole
    // serves C++ callers with the same value.
    return {{ModuleIDRole, "moduleID"}, {TitleRole, "title"}, {DetailRole, "detail"}, {SymbolRole, "symbol"},
            {AccentRole, "accent"}};
}

} // namespace korvel

#include "moc_KorvletRowsModel.cpp"
