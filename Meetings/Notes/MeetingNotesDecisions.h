#pragma once
// The notes' decisions and overview: decisions that record nothing decided or restate an
// action dropped, duplicates merged, the most important chosen by the model when there are
// too many, and three to five overview bullets that cite the numbered notes.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingNotesCandidate.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"

#include <QList>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// The decisions, in order, without those that begin by saying nothing was decided ("tbd",
// "no final decision") and those that repeat a candidate's task.
QList<MeetingInsight> decisions(const QList<MeetingInsight>& decisions, const QList<Candidate>& excluding);

// The decisions with those that say the same thing merged into the first: the longer text,
// the first one's id, the segment ids of both.
QList<MeetingInsight> deduplicated(const QList<MeetingInsight>& decisions);

// At most `limit` of the decisions, in their order, as the model chose them; the first
// `limit` when it chose none of them or its call failed. A cancellation throws Cancelled.
QList<MeetingInsight> selected(const QList<MeetingInsight>& decisions, int limit, MeetingNotesGenerating& model,
                               const CancellationToken& token);

// Up to five bullets written by the model from the section points and decisions, each
// citing notes and carrying their segment ids. Fewer than four notes: the section points
// themselves, with no call. No usable bullet or a failed call: the first point of each
// section, at most five. A cancellation throws Cancelled. Every bullet has a fresh id.
QList<MeetingInsight> overview(const QList<MeetingNoteSection>& sections, const QList<MeetingInsight>& decisions,
                               const QString& title, const QString& language, MeetingNotesGenerating& model,
                               const CancellationToken& token);

} // namespace korvel::MeetingNotesPipeline
