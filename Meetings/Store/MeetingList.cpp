/*
 * Picks the saved records that belong to one calendar event, first by a direct match and otherwise
 * by finding the record's event again among the listed ones.
 */
#include "Meetings/Store/MeetingList.h"

namespace korvel {

QList<MeetingRecord> MeetingList::records(const MeetingEventContext& event,
                                           const QList<MeetingEventContext>& calendarEvents) const
{
    QList<MeetingRecord> found;
    for (const MeetingRecord& r : records()) {
        if (r.event.matches(event)) {
            found.append(r);
            continue;
        }
        const MeetingEventContext& own = r.event;
        // The fallback needs all three values; without them, unrelated events could look alike.
        if (own.calendarIdentifier.value_or(QString()).isEmpty() || !own.occurrenceStart || own.title.isEmpty())
            continue;
        bool matchesListed = false;
        const MeetingEventContext* candidate = nullptr;
        int candidates = 0;
        for (const MeetingEventContext& listed : calendarEvents) {
            if (listed.matches(own))
                matchesListed = true;
            if (listed.calendarIdentifier && !listed.calendarIdentifier->isEmpty()
                && listed.calendarIdentifier == own.calendarIdentifier && listed.occurrenceStart == own.occurrenceStart
                && listed.title == own.title) {
                candidate = &listed;
                ++candidates;
            }
        }
        // Two listed events with the same calendar, start and title make candidates 2, so the
        // record is left out rather than guessed at. With exactly 1, candidate is set.
        if (!matchesListed && candidates == 1 && candidate->matches(event))
            found.append(r);
    }
    return found;
}

} // namespace korvel

#include "moc_MeetingList.cpp"
