#pragma once
// A meeting's notes as text that leaves the application: Markdown for files and other
// editors, plain text for sharing, and the transcript as readable speaker paragraphs.

#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvel {

// One speaker turn ready for display.
struct MeetingTranscriptParagraph {
    QString speaker; // display name
    double start = 0; // seconds from the start of the meeting
    QString text;
    bool operator==(const MeetingTranscriptParagraph&) const = default;
};

// Title, date line, summary, sections, decisions, action items, optionally the transcript
// and the attribution footer, as Markdown ending in one line feed.
QString meetingNotesMarkdown(const MeetingRecord& record, bool includingTranscript, bool attribution);
// The same blocks without Markdown marks.
QString meetingNotesPlainText(const MeetingRecord& record, bool includingTranscript, bool attribution);
// The transcript alone: "0:07  Ann" then the text, paragraphs separated by a blank line.
QString meetingTranscriptPlainText(const MeetingRecord& record);
// The transcript grouped into speaker turns; with a locale, fillers and stutters are removed.
QList<MeetingTranscriptParagraph> meetingTranscriptParagraphs(const MeetingRecord& record,
                                                              const std::optional<QString>& cleanedFor = std::nullopt);

} // namespace korvel
