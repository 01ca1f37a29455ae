/*
 * Feeds QML a three-level list: days lead to meetings models, and those lead to items models,
 * handed out as object pointers through a role. Rows enter at setDays, which passes each day's
 * meetings to setMeetings, which in turn passes on the items, so the innermost lists are filled
 * first. On both outer levels the order is the same: fill the nested models, publish the rows,
 * then drop the models whose key is gone.
 */
#include "Meetings/Search/Views/MeetingSearchResultsModel.h"

namespace korvel {

QVariant MeetingSearchItemsModel::data(const QModelIndex& index, int role) const
{
    const MeetingSearchResultItem* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case HitIdRole:
        return row->hitId;
    case SymbolRole:
        return row->symbol;
    case Qt::DisplayRole:
    case SnippetRole:
        return row->snippet;
    case KindTitleRole:
        return row->kindTitle;
    case CompletedRole:
        return row->completed;
    case DetailRole:
        return row->detail;
    case TimeRole:
        return row->time;
    case OpenLabelRole:
        return row->openLabel;
    }
    return {};
}

QHash<int, QByteArray> MeetingSearchItemsModel::roleNames() const
{
    // Qt::DisplayRole has no name here, so a delegate reads the text as snippet.
    return {{HitIdRole, "hitId"},         {SymbolRole, "symbol"},       {SnippetRole, "snippet"},
            {KindTitleRole, "kindTitle"}, {CompletedRole, "completed"}, {DetailRole, "detail"},
            {TimeRole, "time"},           {OpenLabelRole, "openLabel"}};
}

// The nested models get this model as their owner; the pointer is just stored here and first used
// when take() makes one.
MeetingSearchMeetingsModel::MeetingSearchMeetingsModel(QObject* parent)
    : KeyedListModel<MeetingSearchResultMeeting, QString>(parent), m_items(this)
{
}

void MeetingSearchMeetingsModel::setMeetings(std::vector<MeetingSearchResultMeeting> meetings)
{
    QSet<QString> keys;
    for (MeetingSearchResultMeeting& meeting : meetings) {
        keys.insert(meeting.meetingId);
        // The nested model must exist and hold its rows before setRows below, because a view may
        // ask for ItemsRole as soon as a row appears. Ids must be unique, as two meetings with one
        // id would share a single nested model.
        m_items.take(meeting.meetingId)->setRows(std::move(meeting.items));
        meeting.items.clear();
    }
    setRows(std::move(meetings));
    m_items.keepOnly(keys);
}

QVariant MeetingSearchMeetingsModel::data(const QModelIndex& index, int role) const
{
    const MeetingSearchResultMeeting* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case MeetingIdRole:
        return row->meetingId;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case FactsRole:
        return row->facts;
    case HasItemsRole:
        return row->hasItems;
    case CollapsedRole:
        return row->collapsed;
    case FirstHitIdRole:
        return row->firstHitId;
    case ItemsRole:
        return QVariant::fromValue<QObject*>(m_items.at(row->meetingId));
    }
    return {};
}

QHash<int, QByteArray> MeetingSearchMeetingsModel::roleNames() const
{
    return {{MeetingIdRole, "meetingId"}, {TitleRole, "title"},           {FactsRole, "facts"},
            {HasItemsRole, "hasItems"},   {CollapsedRole, "collapsed"},   {FirstHitIdRole, "firstHitId"},
            {ItemsRole, "items"}};
}

MeetingSearchDaysModel::MeetingSearchDaysModel(QObject* parent)
    : KeyedListModel<MeetingSearchResultDay, QString>(parent), m_meetings(this)
{
}

void MeetingSearchDaysModel::setDays(std::vector<MeetingSearchResultDay> days)
{
    QSet<QString> keys;
    for (MeetingSearchResultDay& day : days) {
        keys.insert(day.key);
        // The key plays the part the meeting id has in setMeetings: a day that stays gets its old
        // model back, so the items models below it survive too, as long as their meeting ids stay.
        m_meetings.take(day.key)->setMeetings(std::move(day.meetings));
        day.meetings.clear();
    }
    setRows(std::move(days));
    m_meetings.keepOnly(keys);
}

QVariant MeetingSearchDaysModel::data(const QModelIndex& index, int role) const
{
    const MeetingSearchResultDay* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case KeyRole:
        return row->key;
    case DayNumberRole:
        return row->dayNumber;
    case MonthNameRole:
        return row->monthName;
    case MeetingsRole:
        return QVariant::fromValue<QObject*>(m_meetings.at(row->key));
    }
    return {};
}

QHash<int, QByteArray> MeetingSearchDaysModel::roleNames() const
{
    return {{KeyRole, "key"}, {DayNumberRole, "dayNumber"}, {MonthNameRole, "monthName"}, {MeetingsRole, "meetings"}};
}

} // namespace korvel

#include "moc_MeetingSearchResultsModel.cpp"
