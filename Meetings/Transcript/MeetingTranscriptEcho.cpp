/*
 * Finds microphone segments that repeat system-track speech and filters them out by id.
 * echoSegmentIDs() sorts the system segments by start and tokenises them once, then gathers those
 * close in time to each microphone segment and lets isEcho() judge the pair. Short segments are
 * judged mainly by where their words fall in time, longer ones by how many words agree in order
 * and how much of their span is covered. The working records point into the caller's list, so it
 * must stay unchanged during a call.
 */
#include "Meetings/Transcript/MeetingTranscriptEcho.h"

#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace korvel::MeetingTranscriptText {

namespace {

constexpr double kSearchMargin = 1.5;       // seconds around the microphone segment
constexpr double kAlignmentTolerance = 0.6; // seconds, short segments
constexpr size_t kShortSegmentTokens = 3;
constexpr double kLongWordShare = 0.65;
constexpr double kIntervalWidening = 0.5; // seconds on each side
constexpr double kShortCoverageNeeded = 0.8;
constexpr double kLongCoverageNeeded = 0.5;
constexpr double kInstantSpan = 0.01; // seconds

using Words = std::vector<QStringView>;

// Borrows the segment from the input list; nothing here owns it. Pointers to these records are
// kept too, so the vector holding them may not grow or be reordered once the search begins.
struct SystemSpeech {
    const MeetingTranscriptSegment* segment;
    TokenViews tokens;
};

using Interval = std::pair<double, double>;

// Longest common subsequence of two token lists, two table rows at a time.
size_t commonSubsequenceLength(const Words& a, const Words& b)
{
    if (a.empty() || b.empty())
        return 0;
    std::vector<size_t> previous(b.size() + 1, 0);
    std::vector<size_t> current(b.size() + 1, 0);
    for (const QStringView word : a) {
        // `previous` holds the best lengths for the words of `a` handled so far, by prefix of `b`.
        // Column 0 stays 0 in both rows, standing for an empty prefix. "we ship today" against
        // "ship it today" gives 2.
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = word == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Share of (start, end) covered by the union of the intervals, from 0 to 1; a span of at
// most an instant counts as covered when some interval holds its start.
double coverage(double start, double end, std::vector<Interval> intervals)
{
    // Handles zero and negative spans as well, which keeps the division at the end off zero.
    if (end - start <= kInstantSpan) {
        return std::any_of(intervals.begin(), intervals.end(),
                           [&](const Interval& i) { return i.first <= start && start <= i.second; })
            ? 1.0
            : 0.0;
    }
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const Interval& a, const Interval& b) { return a.first < b.first; });
    // Sorting by start lets one cursor count overlaps once. For the span 10–14 and intervals
    // 9.5–11.5 and 11–13, it adds 1.5, moves to 11.5, adds another 1.5 and returns 3 / 4 = 0.75.
    double cursor = start;
    double covered = 0;
    for (const auto& [s, e] : intervals) {
        if (cursor < e && s < end) {
            const double stop = std::min(end, e);
            covered += stop - std::max(cursor, s);
            cursor = stop;
        }
    }
    return covered / (end - start);
}

// The system words at some position of `speech` equal `words` and are estimated to have been
// said within the alignment tolerance of `start`.
bool isAlignedWithin(const SystemSpeech& speech, const Words& words, double start)
{
    const Words& system = speech.tokens.words;
    const size_t n = system.size();
    const size_t q = words.size();
    if (n < q)
        return false;
    const MeetingTranscriptSegment& s = *speech.segment;
    const double duration = std::max(0.0, s.end - s.start);
    for (size_t z = 0; z + q <= n; ++z) {
        // Word times are estimated by spreading the words evenly over the segment: in a segment of
        // 8 words from 10 to 14 s, word 2 falls at 11 s, so a start from about 10.4 to 11.6
        // matches. The caller passes at least one word, so `n` is not zero here.
        if (std::equal(words.begin(), words.end(), system.begin() + qsizetype(z))
            && std::abs(s.start + duration * double(z) / double(n) - start) <= kAlignmentTolerance)
            return true;
    }
    return false;
}

bool isEcho(const MeetingTranscriptSegment& microphone, const Words& words,
            const std::vector<const SystemSpeech*>& nearby)
{
    const size_t q = words.size();
    const bool isShort = q <= kShortSegmentTokens;
    if (isShort) {
        for (const SystemSpeech* speech : nearby) {
            if (isAlignedWithin(*speech, words, microphone.start))
                return true;
        }
        // A single word is too common to count as an echo on a loose match, so only the aligned
        // test above can accept it.
        if (q == 1)
            return false;
    }
    Words nearbyWords;
    for (const SystemSpeech* speech : nearby)
        nearbyWords.insert(nearbyWords.end(), speech->tokens.words.begin(), speech->tokens.words.end());
    // Two or three words must all be found in order. Longer segments tolerate recognition
    // differences: 10 words need 6.5, so 7 pass and 6 do not.
    const double needed = isShort ? double(q) : kLongWordShare * double(q);
    if (double(commonSubsequenceLength(words, nearbyWords)) < needed)
        return false;

    std::vector<Interval> intervals;
    intervals.reserve(nearby.size());
    for (const SystemSpeech* speech : nearby)
        intervals.emplace_back(speech->segment->start - kIntervalWidening, speech->segment->end + kIntervalWidening);
    return coverage(microphone.start, microphone.end, std::move(intervals))
        >= (isShort ? kShortCoverageNeeded : kLongCoverageNeeded);
}

} // namespace

QSet<QString> echoSegmentIDs(const QList<MeetingTranscriptSegment>& segments)
{
    std::vector<SystemSpeech> system;
    for (const MeetingTranscriptSegment& segment : segments) {
        if (segment.track == MeetingAudioTrack::system)
            system.push_back({&segment, {}});
    }
    // The binary search below relies on this order.
    std::stable_sort(system.begin(), system.end(), [](const SystemSpeech& a, const SystemSpeech& b) {
        return a.segment->start < b.segment->start;
    });
    double longest = 0;
    for (SystemSpeech& speech : system) {
        speech.tokens = tokenViews(speech.segment->text);
        longest = std::max(longest, speech.segment->end - speech.segment->start);
    }

    QSet<QString> echoes;
    if (system.empty())
        return echoes;
    std::vector<const SystemSpeech*> nearby;
    for (const MeetingTranscriptSegment& microphone : segments) {
        if (microphone.track != MeetingAudioTrack::microphone)
            continue;
        const TokenViews microphoneTokens = tokenViews(microphone.text);
        const Words& words = microphoneTokens.words;
        if (words.empty())
            continue;
        const double earliest = microphone.start - kSearchMargin;
        const double latest = microphone.end + kSearchMargin;
        nearby.clear();
        // The list is sorted by start, but a long segment may start early and still reach the
        // window, so the search steps back by the longest duration. With a microphone start of 100
        // and a longest segment of 20, it begins at 78.5; a segment from 79 to 99 is kept because
        // it ends after 98.5.
        auto it = std::lower_bound(system.begin(), system.end(), earliest - longest,
                                   [](const SystemSpeech& s, double time) { return s.segment->start < time; });
        for (; it != system.end() && it->segment->start <= latest; ++it) {
            if (it->segment->end >= earliest)
                nearby.push_back(&*it);
        }
        if (!nearby.empty() && isEcho(microphone, words, nearby))
            echoes.insert(microphone.id);
    }
    return echoes;
}

QList<MeetingTranscriptSegment> removingEcho(const QList<MeetingTranscriptSegment>& segments)
{
    const QSet<QString> echoes = echoSegmentIDs(segments);
    if (echoes.isEmpty())
        return segments;
    QList<MeetingTranscriptSegment> kept;
    kept.reserve(segments.size() - echoes.size());
    // Matching is by id alone, so ids must be unique across both tracks.
    for (const MeetingTranscriptSegment& segment : segments) {
        if (!echoes.contains(segment.id))
            kept.append(segment);
    }
    return kept;
}

} // namespace korvel::MeetingTranscriptText
