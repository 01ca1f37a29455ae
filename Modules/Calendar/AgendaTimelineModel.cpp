/*
 * Serves the timeline's rows to QML, one field per role. The rows arrive finished, texts and
 * colours included, so data() only picks a field and works nothing out.
 */
#include "Modules/Calendar/AgendaTimelineModel.h"

namespace korvel {

QVariant AgendaTimelineModel::data(const QModelIndex& index, int role) const
{
    const AgendaTimelineRow* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case IdentityRole:
        return row->identity;
    case IsNowRole:
        return row->isNow;
    case TimeRole:
        return row->time;
    case Qt::DisplayRole:
    // The title also answers the standard display role, for callers that know nothing of this
    // model's own roles.
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case LocationRole:
        return row->location;
    case ShowsLineRole:
        return row->showsLine;
    case FirstRole:
        return row->first;
    case LastRole:
        return row->last;
    case TimeColorRole:
        return row->timeColor;
    case LineColorRole:
        return row->lineColor;
    case DotColorRole:
        return row->dotColor;
    case TitleColorRole:
        return row->titleColor;
    case DetailColorRole:
        return row->detailColor;
    }
    return {};
}

QHash<int, QByteArray> AgendaTimelineModel::roleNames() const
{
    // The display role has no name here, so delegates reach the title as "title". A new field
    // needs an enum value, a case in data() and an entry here, or delegates cannot see it.
    return {{IdentityRole, "identity"},       {IsNowRole, "isNow"},           {TimeRole, "time"},
            {TitleRole, "title"},             {DetailRole, "detail"},         {LocationRole, "location"},
            {ShowsLineRole, "showsLine"},     {FirstRole, "first"},           {LastRole, "last"},
            {TimeColorRole, "timeColor"},     {LineColorRole, "lineColor"},   {DotColorRole, "dotColor"},
            {TitleColorRole, "titleColor"},   {DetailColorRole, "detailColor"}};
}

} // namespace korvel

#include "moc_AgendaTimelineModel.cpp"
