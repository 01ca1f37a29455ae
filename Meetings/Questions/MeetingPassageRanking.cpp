/*
 * Sorts scored passages by first working out an order of indices and then rebuilding the container
 * in that order. Both sortByRank overloads share one merge sort and one comparison, so owned and
 * pointed-to passages rank alike. The merge is written out here because ties within a tolerance
 * break the ordering that std::sort requires.
 */
#include "Meetings/Questions/MeetingPassageRanking.h"

#include <cmath>
#include <vector>

namespace korvel {

namespace {

// An absolute difference, so ties do not chain: of the scores 0, 0.8e-9 and 1.6e-9, each
// neighbouring pair ties but the outer two do not.
constexpr double kScoreTolerance = 1e-9;

// Sorts the half-open range from `begin` to `end`. The indices stay within bounds whatever
// `before` answers, so an inconsistent comparison can affect the order but not memory.
template <typename Before>
void mergeSort(std::vector<qsizetype>& order, std::vector<qsizetype>& buffer, size_t begin, size_t end,
               const Before& before)
{
    if (end - begin < 2)
        return;
    const size_t middle = begin + (end - begin) / 2;
    mergeSort(order, buffer, begin, middle, before);
    mergeSort(order, buffer, middle, end, before);
    size_t left = begin;
    size_t right = middle;
    size_t out = begin;
    // The right element moves ahead only when it goes strictly before the left one.
    while (left < middle && right < end)
        buffer[out++] = before(order[right], order[left]) ? order[right++] : order[left++];
    // At most one of the two halves still has elements here, already in order.
    while (left < middle)
        buffer[out++] = order[left++];
    while (right < end)
        buffer[out++] = order[right++];
    // Copied back because the calling level merges from `order`, not from the buffer.
    std::copy(buffer.begin() + qsizetype(begin), buffer.begin() + qsizetype(end), order.begin() + qsizetype(begin));
}

// The indices 0..count-1 in the order of `before`, by the stable merge.
template <typename Before>
std::vector<qsizetype> mergeOrder(size_t count, const Before& before)
{
    std::vector<qsizetype> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = qsizetype(i);
    std::vector<qsizetype> buffer(count);
    mergeSort(order, buffer, 0, count, before);
    return order;
}

bool ranksBefore(const MeetingQuestionPassage& a, double scoreA, const MeetingQuestionPassage& b, double scoreB)
{
    if (std::abs(scoreA - scoreB) > kScoreTolerance)
        return scoreA > scoreB;
    if (a.date != b.date)
        return a.date > b.date;
    const double startA = a.start.value_or(0);
    const double startB = b.start.value_or(0);
    if (startA != startB)
        return startA < startB;
    // Equal ids give false both ways, which leaves such a pair in input order.
    return a.id < b.id;
}

} // namespace

bool ranksBefore(const MeetingRankedPassage& a, const MeetingRankedPassage& b)
{
    return ranksBefore(a.passage, a.score, b.passage, b.score);
}

bool ranksBefore(const MeetingScoredPassage& a, const MeetingScoredPassage& b)
{
    // Both pointers are followed unchecked, so they must be set and their passages must outlive
    // the sort.
    return ranksBefore(*a.passage, a.score, *b.passage, b.score);
}

void sortByRank(QList<MeetingRankedPassage>& ranked)
{
    const QList<MeetingRankedPassage>& input = ranked;
    const std::vector<qsizetype> order = mergeOrder(
        size_t(ranked.size()), [&](qsizetype a, qsizetype b) { return ranksBefore(input[a], input[b]); });
    QList<MeetingRankedPassage> sorted;
    sorted.reserve(ranked.size());
    // Moving starts only once the order is complete, since the comparison reads the same list.
    // Each index occurs once, so no passage is moved twice.
    for (const qsizetype i : order)
        sorted.append(std::move(ranked[i]));
    ranked = std::move(sorted);
}

void sortByRank(std::vector<MeetingScoredPassage>& scored)
{
    const std::vector<qsizetype> order = mergeOrder(scored.size(), [&](qsizetype a, qsizetype b) {
        return ranksBefore(scored[size_t(a)], scored[size_t(b)]);
    });
    std::vector<MeetingScoredPassage> sorted;
    sorted.reserve(scored.size());
    for (const qsizetype i : order)
        sorted.push_back(scored[size_t(i)]);
    scored = std::move(sorted);
}

} // namespace korvel
