/*
 * Chooses a single calendar glyph from stored state. The setters record what the sources deliver
 * and report which edges were crossed, while update() reads that state top down and returns at the
 * first match. Reaching the next event also records its occurrence key and a time limit for the
 * emphasis, so later updates know it was announced. changesBySecond() relies on the approach flag
 * left by the last update().
 */
#include "App/Rail/Activity/RailAgenda.h"

#include "App/Rail/Activity/CalendarOccurrenceKey.h"
#include "App/Rail/Activity/DockActivitySettings.h"
#include "App/Rail/Activity/WholeSeconds.h"

namespace korvel {

namespace {

constexpr double kEmphasis = 4;

} // namespace

double RailAgenda::window() const
{
    const double lead = m_settings.calendarLeadMinutes();
    // Written as a `>=` test so that a lead that is not a number also falls back to one minute.
    return (lead >= 1 ? lead : 1) * 60;
}

RailAgenda::RecordingChange RailAgenda::setMeetingRecording(std::optional<QUuid> id, double elapsed, bool isPaused)
{
    RecordingChange change;
    change.started = id && id != m_meetingRecordingID;
    change.ended = !id && m_meetingRecordingID;
    m_meetingRecordingID = id;
    m_meetingElapsed = wholeSeconds(elapsed);
    m_meetingIsPaused = isPaused;
    // Forgetting the key lets an event still inside its lead be announced again once the recording
    // no longer covers it.
    if (change.ended)
        m_announcedEvent.reset();
    return change;
}

RailAgenda::AttentionChange RailAgenda::setMeetingAttention(std::optional<MeetingDetectedCall> callOffer,
                                                            std::optional<ReferenceDate> stopDeadline)
{
    AttentionChange change;
    // Offers are told apart by start time, so the same call delivered again raises nothing.
    change.raised = callOffer && (!m_callOffer || m_callOffer->startedAt != callOffer->startedAt);
    change.withdrawn = !callOffer && m_callOffer;
    m_callOffer = std::move(callOffer);
    m_stopDeadline = stopDeadline;
    return change;
}

RailAgenda::Update RailAgenda::update(ReferenceDate now)
{
    m_isApproaching = false;
    Update update;
    if (m_meetingRecordingID) {
        update.glyph = m_stopDeadline
            ? DockGlyphActivity::stopCountdown(wholeSecondsRoundedUp(m_stopDeadline->secondsSince(now)))
            : DockGlyphActivity::recording(m_meetingElapsed, m_meetingIsPaused);
        return update;
    }
    if (m_callOffer) {
        update.glyph = DockGlyphActivity::callDetected(m_callOffer->appName);
        return update;
    }
    if (m_nextEvent) {
        const double remaining = m_nextEvent->start.secondsSince(now);
        const double window = this->window();
        // An event that has started gives no countdown; with a 300 s lead, 150 s remaining passes
        // and yields the fraction 0.5.
        if (remaining > 0 && remaining <= window) {
            m_isApproaching = true;
            update.approachingEvent = calendarOccurrenceKey(*m_nextEvent);
            if (m_announcedEvent != update.approachingEvent) {
                m_announcedEvent = update.approachingEvent;
                m_emphasisUntil = now.addingSeconds(kEmphasis);
                update.reached = true;
            }
            const auto phase = m_emphasisUntil && now < *m_emphasisUntil ? DockGlyphActivity::Phase::countdown
                                                                         : DockGlyphActivity::Phase::calendar;
            update.glyph = DockGlyphActivity::calendar(wholeSecondsRoundedUp(remaining), remaining / window, phase);
            return update;
        }
    }
    return update;
}

bool RailAgenda::changesBySecond(ReferenceDate now, ReferenceDate horizon) const
{
    if (m_isApproaching || (m_meetingRecordingID && m_stopDeadline))
        return true;
    // With a 600 s lead and a start at 12:00 the countdown begins at 11:50, so a horizon of 11:50
    // or later returns true.
    return m_nextEvent && now < m_nextEvent->start && m_nextEvent->start.addingSeconds(-window()) <= horizon;
}

} // namespace korvel
