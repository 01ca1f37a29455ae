#pragma once
// The JSON Schemas the language model answers under. Properties keep their order, their
// guides are the model-facing "description" texts, list bounds are minItems/maxItems,
// enumerations are string enums; every property is required and nothing else is allowed.

#include "Core/Json.h"
#include "Meetings/Notes/MeetingNotesCall.h"

#include <QString>

namespace korvel::MeetingNotesSchemas {

// Case names of the two enumerations, in the order of MeetingActionKind and
// MeetingNotesStatementReview::Verdict.
inline constexpr const char* kActionKindNames[] = {"commitment", "request", "suggestion", "question", "alreadyDone"};
inline constexpr const char* kStatementVerdictNames[] = {"task", "routine", "inMeeting", "hedged", "none"};

Json evidenceItem();     // GeneratedEvidenceItem
Json chunkAction();      // GeneratedChunkAction
Json chunkNotes();       // GeneratedChunkNotes
Json bullet();           // GeneratedBullet
Json overview();         // GeneratedOverview
Json finalAction();      // GeneratedFinalAction
Json actionList();       // GeneratedActionList
Json meetingSelection(); // GeneratedMeetingSelection
Json statementReview();  // GeneratedStatementReview
Json statementReviews(); // GeneratedStatementReviews
Json rewrite();          // GeneratedRewrite
Json rewrites();         // GeneratedRewrites
Json sectionTitle();     // GeneratedSectionTitle
Json sectionTitles();    // GeneratedSectionTitles
Json nameFix();          // GeneratedNameFix, for the analysis's name repair
Json nameFixes();        // GeneratedNameFixes
Json topicNames();       // GeneratedTopicNames, for the analysis's topic suggestions

// The answer schema of a notes call and its name ("GeneratedChunkNotes").
const Json& forCall(MeetingNotesCall call);
QString nameForCall(MeetingNotesCall call);

} // namespace korvel::MeetingNotesSchemas
