/*
 * Gives a list row its texts and tile for one meeting id. Nothing is cached: each getter looks the
 * record up again and falls back to an empty value when there is none, while the setters emit
 * changed() only on a real change.
 */
#include "Meetings/Library/MeetingRowModel.h"

#include "Meetings/Library/MeetingLibraryRules.h"

namespace korvel {

void MeetingRowModel::setMeetingId(const QString& id)
{
    const QUuid parsed = meetingIDFromText(id);
    // Compares parsed ids, so a different spelling of the same id emits nothing.
    if (parsed == m_id)
        return;
    m_id = parsed;
    emit changed();
}

void MeetingRowModel::setExpanded(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    emit changed();
}

QString MeetingRowModel::title() const
{
    const MeetingRecord* meeting = record(m_id);
    return meeting ? meeting->event.title : QString();
}

QString MeetingRowModel::detailText() const
{
    const MeetingRecord* meeting = record(m_id);
    return meeting ? meetingRowDetailLine(*meeting) : QString();
}

QString MeetingRowModel::statusText() const
{
    const MeetingRecord* meeting = record(m_id);
    if (!meeting)
        return {};
    // A record without a status line gives an empty string, the same as a missing record.
    return meetingRowStatusLine(*meeting, meetingRowIsPaused(*meeting, store()->activeMeetingID(), store()->isPaused()))
        .value_or(QString());
}

MeetingSymbol MeetingRowModel::tile() const
{
    const MeetingRecord* meeting = record(m_id);
    if (!meeting)
        return {};
    return meetingRowTile(*meeting, store()->activeMeetingID(), store()->isPaused());
}

QString MeetingRowModel::tileSymbol() const { return tile().symbol; }
QString MeetingRowModel::tileTone() const { return toneName(tile().tone); }

} // namespace korvel
