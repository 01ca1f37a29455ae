/*
 * Sorts the speech results of both tracks into one list of lines. apply rejects unusable times and
 * hands a final result to applyFinal, which merges it into the line before it or inserts a new
 * one; a volatile result just replaces its track's entry in a separate map. Volatile lines join
 * the final ones only in the copy that lines() builds, so m_finals stays sorted by start and holds
 * no provisional text.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptBuffer.h"

#include "Core/Text/Graphemes.h"

#include <cmath>

namespace korvel {

namespace {

// Index after the last line whose start is not later than `start`: equal starts keep
// their order of arrival.
size_t placeAfterStart(const std::vector<MeetingLiveLine>& lines, double start)
{
    size_t index = lines.size();
    while (index > 0 && lines[index - 1].start > start)
        --index;
    return index;
}

} // namespace

void MeetingLiveTranscriptBuffer::apply(MeetingAudioTrack track, const QString& text, double start, double end,
                                        bool isFinal)
{
    // A NaN start would compare false with everything and break the order of the list.
    if (!std::isfinite(start) || !std::isfinite(end) || start < 0)
        return;
    const QString trimmed = text.trimmed();
    const double clampedEnd = std::max(start, end);
    if (isFinal) {
        applyFinal(track, trimmed, start, clampedEnd);
        return;
    }
    if (trimmed.isEmpty()) {
        m_volatile.erase(track);
        return;
    }
    m_volatile[track] = MeetingLiveLine{rawString(track) + QStringLiteral("-volatile"), track,
                                        trimmed, start, clampedEnd, true};
}

void MeetingLiveTranscriptBuffer::applyFinal(MeetingAudioTrack track, const QString& text, double start, double end)
{
    // A volatile line that starts after this result belongs to later speech and stays.
    if (const auto found = m_volatile.find(track);
        found != m_volatile.end() && (found->second.start < end || found->second.start <= start))
        m_volatile.erase(found);
    // Comes after the erase, so an empty final result still ends its track's volatile line.
    if (text.isEmpty())
        return;

    const size_t place = placeAfterStart(m_finals, start);
    // Only the neighbour in time can take the text, so a line of the other track in between
    // prevents a merge. If the length allows, an anchor ending at 4.0 takes a start of 5.5 but not
    // 5.6; an overlap gives a negative gap and passes too.
    if (place > 0) {
        MeetingLiveLine& anchor = m_finals[place - 1];
        if (anchor.track == track && start - anchor.end <= kMergeGap
            && graphemeCount(anchor.text) + graphemeCount(text) <= kMaximumMergedLength) {
            anchor.text += u' ' + text;
            anchor.end = std::max(anchor.end, end);
            return;
        }
    }
    m_finals.insert(m_finals.begin() + std::ptrdiff_t(place),
                    MeetingLiveLine{rawString(track) + u'-' + QString::number(m_nextID), track,
                                    text, start, end, false});
    // Counts insertions only: a merged line keeps its id, and dropped lines' ids are not reused.
    ++m_nextID;
    if (m_finals.size() > size_t(kMaximumFinalLines))
        m_finals.erase(m_finals.begin(), m_finals.end() - kMaximumFinalLines);
}

std::vector<MeetingLiveLine> MeetingLiveTranscriptBuffer::lines() const
{
    std::vector<const MeetingLiveLine*> volatiles;
    for (const auto& [track, line] : m_volatile)
        volatiles.push_back(&line);
    // The map orders the microphone first, so a stable sort keeps it first at equal starts.
    std::stable_sort(volatiles.begin(), volatiles.end(),
                     [](const MeetingLiveLine* a, const MeetingLiveLine* b) { return a->start < b->start; });
    std::vector<MeetingLiveLine> result = m_finals;
    for (const MeetingLiveLine* line : volatiles)
        result.insert(result.begin() + std::ptrdiff_t(placeAfterStart(result, line->start)), *line);
    return result;
}

} // namespace korvel
