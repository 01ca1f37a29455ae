#pragma once
// How many action items a meeting keeps, and folding candidates that describe the same task
// into one by fixed rules.

#include "Meetings/Notes/MeetingNotesCandidate.h"

#include <QList>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// The most action items the notes keep: minutes / 4 rounded up, from 8 to 16; 8 when the
// span is not finite.
int actionLimit(double minutes);

// Task tokens, plus 3 with a due text, 2 with an owner and 2 with an owner speaker id.
int weight(const Candidate& candidate);

// Jaccard index of the two texts' content words; 1 when neither has any.
double similarity(const QString& a, const QString& b);

// Jaccard index of the two tasks' content words apart from those of owner and due text;
// 0 when either has none left.
double taskSimilarity(const Candidate& a, const Candidate& b);

// Whether the incoming candidate describes the same task as the existing one.
bool describeSameTask(const Candidate& existing, const Candidate& incoming);

// The two as one: the base (not from the review, then the heavier, the existing one on a
// tie) with the other's owner, due text and speaker where it lacks them, both segment lists
// (the base's first) and the union of the lines.
Candidate merged(const Candidate& existing, const Candidate& incoming);

// Each candidate folded into the first earlier entry that describes the same task, else
// appended; the groups stay in the order they first appeared.
QList<Candidate> mergedCandidates(const QList<Candidate>& candidates);

} // namespace korvel::MeetingNotesPipeline
