#pragma once
// Consolidating the action candidates with the language model: numbered candidates in
// budgeted ranges, up to three passes, and every final action checked against the
// candidates it cites before it replaces them.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesCandidate.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// The candidate as one prompt line: task, topic, the quote line (an excerpt near the quote
// when it is long) with the line before and after where they matter, owner and due text.
QString rendered(const Candidate& candidate, const LineMap& lines, const MeetingCommitmentLanguage& language);

struct FinalCandidate {
    Candidate candidate;
    QList<qsizetype> kept; // positions in the range of the cited candidates it stands for, ascending
};

// The final action as one candidate folded from the cited candidates that fit its task;
// its text falls back to the primary candidate's task when it brings in details the
// sources lack, and owner and due text stay only where the sources hold them. nullopt when
// it cites no candidate of `range`.
std::optional<FinalCandidate> finalCandidate(const MeetingNotesFinalAction& action, const QList<Candidate>& range,
                                             const LineMap& lines, const QString& title);

// `task` without the sources' topic labels the model copied in ("… for the pricing
// experiment"), unless that leaves two words or fewer.
QString withoutTopics(const QString& task, const QList<Candidate>& sources);

// The candidate as an action item with a fresh id and its task trimmed and capitalised.
MeetingActionItem actionItem(const Candidate& candidate);

// The candidates consolidated by the model and merged, as action items. A range whose call
// fails keeps its candidates; a cancellation throws Cancelled and no partial list.
QList<MeetingActionItem> reducedActions(const QList<Candidate>& candidates, const LineMap& lines,
                                        const QString& title, const QString& language,
                                        const MeetingCommitmentLanguage& commitments, int limit,
                                        MeetingNotesGenerating& model, const CancellationToken& token);

} // namespace korvel::MeetingNotesPipeline
