#pragma once
// What the calendar glyph shows, in this order: the meeting recording (its elapsed time, or
// the countdown to its pending automatic stop), the offer to record a detected call, the
// countdown to the next event once it is within the set lead (at least a minute), else
// nothing. An event is announced once per occurrence, on reaching the lead, and its countdown
// is emphasised for 4 s then. Main thread only.

#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Modules/Calendar/CalendarUpcomingEvent.h"
#include "Rendering/Design/Glyphs/DockGlyphActivity.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

class DockActivitySettings;

class RailAgenda {
public:
    explicit RailAgenda(const DockActivitySettings& settings) : m_settings(settings) {}

    struct Update {
        DockGlyphActivity glyph;
        // The occurrence key of the event counted down to, if one is.
        std::optional<QString> approachingEvent;
        // The event has just reached its lead and is to be announced.
        bool reached = false;
    };
    struct RecordingChange {
        bool started = false;
        bool ended = false;
    };
    struct AttentionChange {
        // A call offer came that was not there before.
        bool raised = false;
        // The call offer went.
        bool withdrawn = false;
    };

    void setNextEvent(std::optional<CalendarUpcomingEvent> event) { m_nextEvent = std::move(event); }
    RecordingChange setMeetingRecording(std::optional<QUuid> id, double elapsed, bool isPaused);
    AttentionChange setMeetingAttention(std::optional<MeetingDetectedCall> callOffer,
                                        std::optional<ReferenceDate> stopDeadline);
    // The glyph at `now`; the first update within an occurrence's lead marks it announced.
    Update update(ReferenceDate now);

    const std::optional<QUuid>& meetingRecordingID() const { return m_meetingRecordingID; }
    const std::optional<ReferenceDate>& stopDeadline() const { return m_stopDeadline; }
    const std::optional<MeetingDetectedCall>& callOffer() const { return m_callOffer; }
    // The next event is counted down to, as of the last update.
    bool isApproaching() const { return m_isApproaching; }
    // The occurrence key of the last event announced; cleared when a meeting recording ends.
    const std::optional<QString>& announcedEvent() const { return m_announcedEvent; }
    // A meeting is recorded, a call is offered or an event is counted down to.
    bool isActive() const { return m_meetingRecordingID || m_isApproaching || m_callOffer; }
    // The glyph changes by the second at `now`, or its countdown begins by `horizon`.
    bool changesBySecond(ReferenceDate now, ReferenceDate horizon) const;

private:
    // Seconds before an event that its countdown shows.
    double window() const;

    const DockActivitySettings& m_settings;
    std::optional<CalendarUpcomingEvent> m_nextEvent;
    bool m_isApproaching = false;
    std::optional<QString> m_announcedEvent;
    std::optional<ReferenceDate> m_emphasisUntil;
    std::optional<QUuid> m_meetingRecordingID;
    int m_meetingElapsed = 0;
    bool m_meetingIsPaused = false;
    std::optional<MeetingDetectedCall> m_callOffer;
    std::optional<ReferenceDate> m_stopDeadline;
};

} // namespace korvel
