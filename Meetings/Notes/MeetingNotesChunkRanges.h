#pragma once
// Grouping costed items into consecutive ranges that fit a budget.

#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>

namespace korvel::MeetingNotesPipeline {

// Ranges of indices into `costs`, in order, covering every index: each takes items while
// their costs stay within `budget` (at least one item, however costly), and the next one
// starts up to `overlap` items back, as long as those items cost at most budget / 4 and the
// range keeps its first item to itself.
QList<IndexRange> chunkRanges(const QList<int>& costs, int budget, int overlap);

} // namespace korvel::MeetingNotesPipeline
