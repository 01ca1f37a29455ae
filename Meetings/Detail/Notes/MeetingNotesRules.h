#pragma once
// The rules of the notes tab: what it shows for a record, which sections and in what order,
// and the line that says where the notes come from.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingTimeline.h"

#include <QList>
#include <QString>

namespace korvel {

enum class MeetingNotesContent {
    notes,   // the notes stack, whatever the status
    nothing, // being processed without notes: the processing strip tells the progress
    pending, // no notes yet: what stands in for them, then the people
};
MeetingNotesContent meetingNotesContent(const MeetingRecord& meeting);

// The sections of the notes stack, top to bottom, each under its condition; the provenance
// line always follows them.
enum class MeetingNotesSection { updateCard, suggestedTopics, people, overview, decisions, actionItems, topics };
QList<MeetingNotesSection> meetingNotesSections(const MeetingRecord& meeting, const MeetingTimeline& timeline);

// The summary's topic sections that hold at least one point, in summary order.
QList<MeetingNoteSection> meetingTopicSections(const MeetingSummary& summary);

// "Written on this computer … Check details against the recording." in its four forms.
QString meetingNotesProvenance(const MeetingRecord& meeting);

} // namespace korvel
