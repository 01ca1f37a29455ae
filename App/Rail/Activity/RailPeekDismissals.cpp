/*
 * Remembers, for each module, the identity of the activity that was put away and compares it with
 * what is showing now. dismiss() copies the identifying values from the showing, isDismissed()
 * matches them again, and the notification methods clear those that no longer apply. The calendar
 * module keeps four separate values, since a recording, its stop, a call offer and an event can
 * replace one another under the same module.
 */
#include "App/Rail/Activity/RailPeekDismissals.h"

#include "Modules/ModuleID.h"

namespace korvel {

void RailPeekDismissals::dismiss(const QString& moduleID, const RailPeekShowing& showing)
{
    if (moduleID == ModuleID::files || moduleID == ModuleID::clipboard || moduleID == ModuleID::reminders)
        m_notices.insert(moduleID);
    if (moduleID == ModuleID::recorder && showing.isRecording)
        m_recording = true;
    if (moduleID == ModuleID::calendar) {
        // Kept even while a stop is pending, so the recording stays put away if that stop is
        // called off.
        m_meetingID = showing.meetingRecordingID;
        if (showing.calendarIsApproaching)
            m_event = showing.announcedEvent;
        if (showing.meetingRecordingID)
            m_stopDeadline = showing.stopDeadline;
        else if (showing.callOfferedAt)
            m_call = showing.callOfferedAt;
    }
    if (moduleID == ModuleID::media)
        m_playback = showing.playback;
}

void RailPeekDismissals::restore(const QString& moduleID)
{
    if (moduleID == ModuleID::recorder) {
        m_recording = false;
    } else if (moduleID == ModuleID::calendar) {
        m_meetingID.reset();
        m_event.reset();
        m_stopDeadline.reset();
        m_call.reset();
    } else if (moduleID == ModuleID::media) {
        m_playback.reset();
    } else {
        m_notices.remove(moduleID);
    }
}

bool RailPeekDismissals::isDismissed(const QString& moduleID, const RailPeekShowing& showing) const
{
    if (moduleID == ModuleID::recorder)
        return m_recording && showing.isRecording;
    if (moduleID == ModuleID::calendar) {
        // A pending stop is judged by its deadline alone: putting away the plain recording does
        // not hide the countdown, and a moved deadline shows again.
        if (showing.meetingRecordingID && showing.stopDeadline)
            return m_stopDeadline == showing.stopDeadline;
        if (showing.meetingRecordingID && m_meetingID == showing.meetingRecordingID)
            return true;
        if (!showing.meetingRecordingID && showing.callOfferedAt && m_call == showing.callOfferedAt)
            return true;
        // Reached also during a recording that was not itself put away, so a dismissed approaching
        // event still counts then.
        if (showing.calendarIsApproaching)
            return m_event == showing.announcedEvent;
        return false;
    }
    if (moduleID == ModuleID::media)
        return m_playback && showing.playback && *m_playback == *showing.playback;
    return m_notices.contains(moduleID);
}

void RailPeekDismissals::eventApproaching(const QString& occurrenceKey)
{
    // The same occurrence reported again keeps its dismissal; only a different key clears it.
    if (m_event && *m_event != occurrenceKey)
        m_event.reset();
}

void RailPeekDismissals::attentionChanged(std::optional<ReferenceDate> callOfferedAt, bool hasStopDeadline)
{
    // Covers both a withdrawn offer and one with another start time.
    if (m_call != callOfferedAt)
        m_call.reset();
    if (!hasStopDeadline)
        m_stopDeadline.reset();
}

void RailPeekDismissals::playbackChanged(const DockMediaPlayback& playback)
{
    if (m_playback && !(*m_playback == playback))
        m_playback.reset();
}

} // namespace korvel
