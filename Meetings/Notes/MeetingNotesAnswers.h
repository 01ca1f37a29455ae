#pragma once
// Reads language-model answers into the plain values of the notes pipeline, entry by
// entry and in the order generated. A missing property, a wrong type, an integer outside
// int or an enumeration name that is not exactly one of the cases throws JsonDecodeError.
// List bounds are the schema check's (JsonSchemaCheck).

#include "Core/Json.h"
#include "Meetings/Notes/MeetingNotesDraft.h"

#include <QList>
#include <QStringList>

namespace korvel::MeetingNotesAnswers {

MeetingNotesDraft chunkNotes(const Json& answer);                        // GeneratedChunkNotes
MeetingNotesDraft::Item evidenceItem(const Json& answer);                // GeneratedEvidenceItem
QList<MeetingNotesBullet> overview(const Json& answer);                  // GeneratedOverview
QList<MeetingNotesFinalAction> actions(const Json& answer);              // GeneratedActionList
QList<int> selection(const Json& answer);                                // GeneratedMeetingSelection
QList<MeetingNotesStatementReview> review(const Json& answer);           // GeneratedStatementReviews
QList<MeetingNotesRewrite> subjects(const Json& answer);                 // GeneratedRewrites
QList<MeetingNotesRewrite> titles(const Json& answer);                   // GeneratedSectionTitles
QList<GeneratedNameFix> nameFixes(const Json& answer);                   // GeneratedNameFixes
QStringList topicNames(const Json& answer);                              // GeneratedTopicNames

} // namespace korvel::MeetingNotesAnswers
