#pragma once
// The order of scored passages: best score first, scores within 1e-9 counting as equal,
// then the newer meeting, the earlier start (none counts as 0) and the smaller id.

#include "Meetings/Questions/MeetingQuestionPassage.h"

#include <QList>

#include <vector>

namespace korvel {

struct MeetingRankedPassage {
    MeetingQuestionPassage passage;
    double score = 0;
};

// A scored passage that stays where it is kept, for ranking many without copying them.
struct MeetingScoredPassage {
    const MeetingQuestionPassage* passage = nullptr;
    double score = 0;
};

// Whether `a` goes strictly before `b`. Scores within the tolerance tie, which makes this
// no strict weak ordering; it must never be handed to std::sort.
bool ranksBefore(const MeetingRankedPassage& a, const MeetingRankedPassage& b);
bool ranksBefore(const MeetingScoredPassage& a, const MeetingScoredPassage& b);

// Sorts `ranked` by `ranksBefore` with a stable merge: a pair that ties keeps its input
// order, and the same input always gives the same order.
void sortByRank(QList<MeetingRankedPassage>& ranked);
void sortByRank(std::vector<MeetingScoredPassage>& scored);

} // namespace korvel
