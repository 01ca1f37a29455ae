#pragma once
// A saved meeting whose every text from outside (the calendar's title and attendees, the
// speakers' names, topics, notes, transcript, messages) is `length` units long, as a file
// that was written elsewhere may hold: the views must draw each cut.

#include "Meetings/Model/MeetingRecord.h"

namespace korvel::test {

// Words and spaces up to `length` units, starting with `lead`.
inline QString longText(const QString& lead, qsizetype length)
{
    QString text = lead + u' ';
    const QString words = QStringLiteral("alpha beta gamma delta ");
    text.reserve(length);
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

inline MeetingRecord longTextMeeting(qsizetype length = 60000)
{
    const auto text = [length](const char* lead) { return longText(QString::fromLatin1(lead), length); };
    MeetingRecord record;
    record.event.title = text("Title");
    record.event.attendees = {text("Attendee one"), text("Attendee two")};
    record.status = MeetingStatus::ready;
    record.duration = 600;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.speakers = {MeetingSpeaker{QStringLiteral("you"), QString()},
                       MeetingSpeaker{QStringLiteral("speaker-1"), text("Speaker")}};
    record.categories = {text("Topic")};
    record.suggestedCategories = QStringList{text("Suggested topic")};
    record.transcript = {
        MeetingTranscriptSegment{QStringLiteral("microphone-1"), QStringLiteral("speaker-1"), text("Segment"), 12, 40,
                                 MeetingAudioTrack::microphone},
        MeetingTranscriptSegment{QStringLiteral("microphone-2"), QStringLiteral("you"), text("Reply"), 60, 80,
                                 MeetingAudioTrack::microphone}};
    MeetingSummary summary;
    summary.overview = {MeetingInsight{QStringLiteral("o1"), text("Overview"), {QStringLiteral("microphone-1")}}};
    summary.decisions = {MeetingInsight{QStringLiteral("d1"), text("Decision"), {QStringLiteral("microphone-1")}}};
    summary.sections = {MeetingNoteSection{QStringLiteral("s1"), text("Section"),
                                           {MeetingInsight{QStringLiteral("p1"), text("Point"),
                                                           {QStringLiteral("microphone-1")}}}}};
    MeetingActionItem action;
    action.id = QStringLiteral("a1");
    action.text = text("Action");
    action.owner = text("Owner");
    action.dueText = text("Due");
    action.segmentIDs = {QStringLiteral("microphone-1")};
    summary.actionItems = {action};
    record.summary = summary;
    record.notesRevision = kCurrentNotesRevision;
    record.warnings = {text("Warning")};
    record.errorMessage = text("Error");
    return record;
}

} // namespace korvel::test
