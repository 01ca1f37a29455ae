/*
 * Packs items greedily from left to right, then walks back from each range's end to place the next
 * start.
 */
#include "Meetings/Notes/MeetingNotesChunkRanges.h"

namespace korvel::MeetingNotesPipeline {

QList<IndexRange> chunkRanges(const QList<int>& costs, int budget, int overlap)
{
    QList<IndexRange> ranges;
    const qsizetype count = costs.size();
    qsizetype start = 0;
    while (start < count) {
        qsizetype end = start + 1;
        qint64 sum = costs[start];
        while (end < count && sum + costs[end] <= budget) {
            sum += costs[end];
            ++end;
        }
        ranges.append({start, end});
        if (end == count)
            break;
        // With costs of 50, a budget of 200 and an overlap of 2, the first range is 0 to 4 and the
        // next starts at 3: sharing a second item would make 100, above 50.
        qsizetype next = end;
        qint64 shared = 0;
        for (int step = 0; step < overlap; ++step) {
            const qsizetype candidate = next - 1;
            if (candidate <= start)
                break;
            shared += costs[candidate];
            if (shared > budget / 4)
                break;
            next = candidate;
        }
        start = next;
    }
    return ranges;
}

} // namespace korvel::MeetingNotesPipeline
