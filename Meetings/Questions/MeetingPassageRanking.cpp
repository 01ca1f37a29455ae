#include "Meetings/Questions/MeetingPassageRanking.h"

#include <cmath>
#include <vector>

namespace korvel {

namespace {

constexpr double kScoreTolerance = 1e-9;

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
    while (left < middle)
        buffer[out++] = order[left++];
    while (right < end)
        buffer[out++] = order[right++];
    std::copy(buffer.begin() + qsizetype(begin), buffer.begin() + qsizetype(end), order.begin() + qsizetype(begin));
}

} // namespace

bool ranksBefore(const MeetingRankedPassage& a, const MeetingRankedPassage& b)
{
    if (std::abs(a.score - b.score) > kScoreTolerance)
        return a.score > b.score;
    if (a.passage.date != b.passage.date)
        return a.passage.date > b.passage.date;
    const double startA = a.passage.start.value_or(0);
    const double startB = b.passage.start.value_or(0);
    if (startA != startB)
        return startA < startB;
    return a.passage.id < b.passage.id;
}

void sortByRank(QList<MeetingRankedPassage>& ranked)
{
    std::vector<qsizetype> order(size_t(ranked.size()));
    for (qsizetype i = 0; i < ranked.size(); ++i)
        order[size_t(i)] = i;
    std::vector<qsizetype> buffer(order.size());
    const QList<MeetingRankedPassage>& input = ranked;
    mergeSort(order, buffer, 0, order.size(),
              [&](qsizetype a, qsizetype b) { return ranksBefore(input[a], input[b]); });
    QList<MeetingRankedPassage> sorted;
    sorted.reserve(ranked.size());
    for (const qsizetype i : order)
        sorted.append(std::move(ranked[i]));
    ranked = std::move(sorted);
}

} // namespace korvel
