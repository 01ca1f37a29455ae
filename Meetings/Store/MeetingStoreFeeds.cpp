#include "Meetings/Store/MeetingStoreFeeds.h"

namespace korvel {

void MeetingPlaybackClock::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    emit timeChanged();
}

void MeetingPlaybackFocus::setSegmentID(const std::optional<QString>& segmentID)
{
    if (segmentID == m_segmentID)
        return;
    m_segmentID = segmentID;
    emit segmentIDChanged();
}

} // namespace korvel
