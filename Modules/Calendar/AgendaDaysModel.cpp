/*
 * Keeps the week strip's rows and the index of the selected one. setDays() stores the rows first,
 * then looks for the selected day among them, and data() serves their fields by role.
 */
#include "Modules/Calendar/AgendaDaysModel.h"

#include <algorithm>

namespace korvel {

AgendaDaysModel::AgendaDaysModel(QObject* parent) : KeyedListModel<AgendaDay, qint64>(parent) {}

void AgendaDaysModel::setDays(std::vector<AgendaDay> days)
{
    setRows(std::move(days));
    const auto selected = std::find_if(rows().begin(), rows().end(), [](const AgendaDay& day) { return day.selected; });
    // With the third day selected this is 2. It is signalled only after the rows are stored, so
    // whoever reacts finds the new days in place.
    const int index = selected == rows().end() ? -1 : int(selected - rows().begin());
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

QVariant AgendaDaysModel::data(const QModelIndex& index, int role) const
{
    const AgendaDay* day = rowAt(index);
    if (!day)
        return {};
    switch (role) {
    case WeekdayRole:
        return day->weekday;
    case Qt::DisplayRole:
    case NumberRole:
        return day->number;
    case AccessibleNameRole:
        return day->accessibleName;
    case SelectedRole:
        return day->selected;
    case TodayRole:
        return day->today;
    }
    return {};
}

QHash<int, QByteArray> AgendaDaysModel::roleNames() const
{
    // QML delegates know the fields by these names; a new role needs a name here and a case in
    // data().
    return {{WeekdayRole, "weekday"},   {NumberRole, "number"}, {AccessibleNameRole, "accessibleName"},
            {SelectedRole, "selected"}, {TodayRole, "today"}};
}

} // namespace korvel

#include "moc_AgendaDaysModel.cpp"
