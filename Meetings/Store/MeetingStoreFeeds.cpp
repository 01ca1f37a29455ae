/*
 * Holds the playhead's time and current segment, storing each new value before its signal so slots
 * read it.
 */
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

std::optional<QString> MeetingPlaybackFocus::segmentAt(const QList<MeetingTranscriptSegment>& transcript, double time)
{
    for (const MeetingTranscriptSegment& segment : transcript) {
        // The end is exclusive: with segments 0 to 5 and 5 to 9, time 5 gives the second.
        if (segment.start <= time && time < segment.end)
            return segment.id;
    }
    return std::nullopt;
}

} // namespace korvel

#include "moc_MeetingStoreFeeds.cpp"
