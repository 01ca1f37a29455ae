#pragma once
// A saved meeting for the rail's tests that open its detail.

#include "Meetings/Model/MeetingRecord.h"

namespace korvel::test {

// A ready meeting with notes, an action item, a section and one turn of a named speaker.
inline MeetingRecord plannedMeeting()
{
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Plan");
    meeting.status = MeetingStatus::ready;
    meeting.duration = 600;
    meeting.microphoneFile = kMeetingMicrophoneFileName;
    meeting.notesRevision = kCurrentNotesRevision;
    meeting.summary = MeetingSummary{};
    meeting.summary->overview = {MeetingInsight{QStringLiteral("o1"), QStringLiteral("Agreed on the plan"), {}}};
    MeetingActionItem action;
    action.id = QStringLiteral("a1");
    action.text = QStringLiteral("Send the deck");
    meeting.summary->actionItems = {action};
    meeting.summary->sections = {MeetingNoteSection{QStringLiteral("s1"), QStringLiteral("Budget"),
                                                    {MeetingInsight{QStringLiteral("p1"), QStringLiteral("Costs"), {}}}}};
    meeting.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana")}};
    MeetingTranscriptSegment said;
    said.id = QStringLiteral("microphone-1");
    said.speakerID = QStringLiteral("speaker-1");
    said.text = QStringLiteral("We agreed on the plan");
    said.end = 4;
    meeting.transcript = {said};
    return meeting;
}

} // namespace korvel::test
