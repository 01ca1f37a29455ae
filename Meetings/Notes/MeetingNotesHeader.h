#pragma once
// The meeting title and invitees as the notes prompts show them.

#include <QString>
#include <QStringList>

namespace korvel::MeetingNotesPipeline {

// "Meeting title: <first 150 characters>\n", then "Invited: <up to 12 names of at most 40
// characters, joined with ", ">\n" when any attendee name is not blank.
QString header(const QString& title, const QStringList& attendees);

// "Meeting title: " and the first 150 characters of `title`, as every prompt names a meeting.
QString meetingTitleLine(const QString& title);

} // namespace korvel::MeetingNotesPipeline
