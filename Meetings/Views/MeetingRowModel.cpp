/*
 * Computes the lines and icon of one library row from the meeting record, looked up again on each
 * read. Each getter first checks that the meeting exists and gives an empty value if not, and only
 * then asks the store about the active recording. That way a row whose meeting has gone draws
 * blank.
 */
#include "Meetings/Views/MeetingRowModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Views/MeetingListRules.h"

namespace korvel {

void MeetingRowModel::setExpanded(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    emit changed();
}

QString MeetingRowModel::title() const
{
    const MeetingRecord* found = meeting();
    return found ? drawnText(found->event.title) : QString();
}

QString MeetingRowModel::detailText() const
{
    const MeetingRecord* found = meeting();
    // The active meeting's ID and elapsed time are passed along so the rule can tell whether this
    // row is the one being recorded.
    return found ? meetingRowDetailLine(*found, store()->recording().activeMeetingID(), store()->recording().elapsed())
                 : QString();
}

QString MeetingRowModel::statusText() const
{
    const MeetingRecord* found = meeting();
    if (!found)
        return {};
    // The rule gives no value when there is no status to show; QML gets an empty string instead.
    return meetingRowStatusLine(*found, meetingRowIsPaused(*found, store()->recording().activeMeetingID(), store()->recording().isPaused()))
        .value_or(QString());
}

QString MeetingRowModel::saveFailureText() const
{
    if (!meeting())
        return {};
    return meetingRowSaveFailureLine(store()->list().saveFailure(id())).value_or(QString());
}

MeetingSymbol MeetingRowModel::tile() const
{
    const MeetingRecord* found = meeting();
    if (!found)
        return {};
    // Symbol and tone both come from this one result, so the two tile properties follow the same
    // rule.
    return meetingRowTile(*found, store()->recording().activeMeetingID(), store()->recording().isPaused());
}

QString MeetingRowModel::tileSymbol() const { return tile().symbol; }
QString MeetingRowModel::tileTone() const { return toneName(tile().tone); }

} // namespace korvel

#include "moc_MeetingRowModel.cpp"
