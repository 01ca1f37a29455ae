#pragma once
// Calendar days of the meeting search, in the local time zone: a day runs from its local
// midnight to the next, 23 or 25 hours long across a daylight-saving change.

#include "Meetings/Search/MeetingSearchIndex.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QTimeZone>

namespace korvel {

// The day, in `zone`, that holds `moment`.
QDate meetingSearchDay(const QDateTime& moment, const QTimeZone& zone);
// From the start of `day` in `zone` to the start of the next day.
MeetingSearchInterval meetingSearchDayInterval(const QDate& day, const QTimeZone& zone);
// The number of meetings per day; each meeting counts once, however many of its items match.
QMap<QDate, int> meetingSearchDayCounts(const QHash<QUuid, QDateTime>& matchingMeetingDates, const QTimeZone& zone,
                                        const CancellationToken& token = {});

} // namespace korvel
