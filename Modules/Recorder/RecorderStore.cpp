/*
 * Keeps the meeting state set from outside; each setter drops an equal value and stores a new one
 * before its signal, so slots read the updated state.
 */
#include "Modules/Recorder/RecorderStore.h"

namespace korvel {

void RecorderStore::setHasMeetingRecording(bool value)
{
    if (m_hasMeetingRecording == value)
        return;
    m_hasMeetingRecording = value;
    emit hasMeetingRecordingChanged();
}

void RecorderStore::setMeetingElapsed(double seconds)
{
    if (m_meetingElapsed == seconds)
        return;
    m_meetingElapsed = seconds;
    emit meetingElapsedChanged();
}

} // namespace korvel

#include "moc_RecorderStore.cpp"
