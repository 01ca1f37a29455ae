/*
 * Hands the fields of a ReminderRow to QML by role: roleNames gives the names delegates bind to
 * and data answers the matching numbers, so a new role needs an entry in both.
 */
#include "Modules/Reminders/ReminderRowModel.h"

namespace korvel {

QVariant ReminderRowModel::data(const QModelIndex& index, int role) const
{
    const ReminderRow* row = rowAt(index);
    // An index without a row yields an invalid QVariant, as an unknown role does below.
    if (!row)
        return {};
    switch (role) {
    case ReminderIdRole:
        return row->id;
    // Views that ask for the standard display role get the title.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case ListTitleRole:
        return row->listTitle;
    case CanCompleteRole:
        return row->canComplete;
    case CompleteLabelRole:
        return row->completeLabel;
    case OpenLabelRole:
        return row->openLabel;
    case DueTextRole:
        return row->dueText;
    case OverdueRole:
        return row->overdue;
    }
    return {};
}

QHash<int, QByteArray> ReminderRowModel::roleNames() const
{
    return {{ReminderIdRole, "reminderId"},       {TitleRole, "title"},         {ListTitleRole, "listTitle"},
            {CanCompleteRole, "canComplete"},     {CompleteLabelRole, "completeLabel"},
            {OpenLabelRole, "openLabel"},         {DueTextRole, "dueText"},     {OverdueRole, "overdue"}};
}

} // namespace korvel

#include "moc_ReminderRowModel.cpp"
