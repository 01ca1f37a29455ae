/*
 * Stores the latest lines and status, lines first, so a directly connected linesChanged handler
 * still reads the previous status.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"

namespace korvel {

void MeetingLiveTranscriptFeed::update(const QList<MeetingLiveLine>& lines, const MeetingLiveTranscriptStatus& status)
{
    if (lines != m_lines) {
        m_lines = lines;
        emit linesChanged();
    }
    if (!(status == m_status)) {
        m_status = status;
        emit statusChanged();
    }
}

} // namespace korvel

#include "moc_MeetingLiveTranscriptFeed.cpp"
