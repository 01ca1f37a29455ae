/*
 * Maps moments to calendar days in a given zone and counts matching meetings per day.
 */
#include "Meetings/Search/MeetingSearchDays.h"

namespace korvel {

QDate meetingSearchDay(const QDateTime& moment, const QTimeZone& zone)
{
    return moment.toTimeZone(zone).date();
}

MeetingSearchInterval meetingSearchDayInterval(const QDate& day, const QTimeZone& zone)
{
    // Neighbouring days share a boundary: 5 May ends exactly where 6 May starts.
    return {day.startOfDay(zone), day.addDays(1).startOfDay(zone)};
}

QMap<QDate, int> meetingSearchDayCounts(const QHash<QUuid, QDateTime>& matchingMeetingDates, const QTimeZone& zone,
                                        const CancellationToken& token)
{
    QMap<QDate, int> counts;
    for (const QDateTime& start : matchingMeetingDates) {
        // Cancelling leaves by exception, so no partial counts are returned.
        token.throwIfCancelled();
        ++counts[meetingSearchDay(start, zone)];
    }
    return counts;
}

} // namespace korvel
