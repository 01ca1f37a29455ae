/*
 * Forwards Qt's signals for inserted rows, removed rows and resets to countChanged; moves and data
 * changes are left out because they keep the number of rows.
 */
#include "Core/CountedListModel.h"

namespace korvel {

CountedListModel::CountedListModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &CountedListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CountedListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &CountedListModel::countChanged);
}

} // namespace korvel

#include "moc_CountedListModel.cpp"
