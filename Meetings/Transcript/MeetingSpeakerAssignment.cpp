#include "Meetings/Transcript/MeetingSpeakerAssignment.h"

#include "Core/Text/Graphemes.h"
#include "Meetings/Model/MeetingSpeaker.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace korvel::MeetingSpeakerAssignment {

namespace {

constexpr double kMinimumShare = 0.45;
constexpr double kShortestDuration = 0.001; // seconds
constexpr double kRunnerUpLimit = 0.65;
constexpr double kPause = 0.7;          // seconds
constexpr double kSegmentLength = 10.0; // seconds
constexpr qsizetype kSegmentCharacters = 350;

// The spans, sorted by start, that may overlap each word in turn. The cursor only moves
// forward and skips the leading spans that ended before the word; a span further on that has
// ended is set aside too, so that one long span holding the cursor back does not make every
// later word look at all the spans since. Set-aside spans would add nothing but a zero.
class VoiceWindow {
public:
    explicit VoiceWindow(const QList<MeetingSpeakerSpan>& spans) : m_spans(spans.begin(), spans.end())
    {
        std::stable_sort(m_spans.begin(), m_spans.end(),
                         [](const MeetingSpeakerSpan& a, const MeetingSpeakerSpan& b) { return a.start < b.start; });
    }

    // The voice that clearly leads the overlaps of `word`.
    std::optional<QString> dominantVoice(const MeetingTimedWord& word)
    {
        advance(word);
        std::vector<std::pair<QString, double>> totals;
        for (size_t i : m_active) {
            const MeetingSpeakerSpan& span = m_spans[i];
            const double overlap = std::max(0.0, std::min(span.end, word.end) - std::max(word.start, span.start));
            auto found =
                std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == span.speakerID; });
            if (found == totals.end())
                totals.emplace_back(span.speakerID, overlap);
            else
                found->second += overlap;
        }
        if (totals.empty())
            return std::nullopt;
        std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        const double leader = totals[0].second;
        if (leader < kMinimumShare * std::max(word.end - word.start, kShortestDuration))
            return std::nullopt;
        if (totals.size() > 1 && !(totals[1].second < kRunnerUpLimit * leader))
            return std::nullopt;
        return totals[0].first;
    }

private:
    void advance(const MeetingTimedWord& word)
    {
        while (m_cursor < m_spans.size() && m_spans[m_cursor].end <= word.start)
            ++m_cursor;
        if (word.start < m_setAsideBefore) { // an earlier word than before: look again from the cursor
            m_active.clear();
            m_next = m_cursor;
        }
        m_next = std::max(m_next, m_cursor);
        for (; m_next < m_spans.size() && m_spans[m_next].start < word.end; ++m_next)
            m_active.push_back(m_next);
        std::erase_if(m_active, [&](size_t i) { return i < m_cursor || m_spans[i].end <= word.start; });
        m_setAsideBefore = word.start;
    }

    std::vector<MeetingSpeakerSpan> m_spans;
    size_t m_cursor = 0;           // spans before it are never looked at again
    size_t m_next = 0;             // the first span not yet taken into the window
    std::vector<size_t> m_active;  // taken spans that have not ended before the last word
    double m_setAsideBefore = -std::numeric_limits<double>::infinity(); // spans ending by then were set aside
};

class SegmentBuilder {
public:
    SegmentBuilder(MeetingAudioTrack track, double offset) : m_track(track), m_offset(offset) {}

    void add(const MeetingTimedWord& word, const std::optional<QString>& speaker)
    {
        if (!m_buffer.isEmpty()) {
            const bool continues = speaker == m_speaker && word.start - m_lastEnd <= kPause
                && word.end - m_start <= kSegmentLength && bufferFitsCharacterLimit();
            if (!continues)
                closeSegment();
        }
        if (m_buffer.isEmpty()) {
            m_speaker = speaker;
            m_start = word.start;
        }
        m_buffer.append(word.text);
        m_lastEnd = word.end;
    }

    // Closes the open segment. A buffer of white space alone is dropped, so that the next
    // word opens its own segment with its own speaker and start.
    void closeSegment()
    {
        const QString text = m_buffer.trimmed();
        m_buffer.clear();
        if (text.isEmpty())
            return;
        m_segments.append({rawString(m_track) + u'-' + QString::number(m_segments.size()), m_speaker, text,
                           m_start + m_offset, m_lastEnd + m_offset, m_track});
    }

    QList<MeetingTranscriptSegment> take() { return std::move(m_segments); }

private:
    // Counted in user-perceived characters; a text never holds more of them than UTF-16 units.
    bool bufferFitsCharacterLimit() const
    {
        return m_buffer.size() <= kSegmentCharacters || graphemeCount(m_buffer) <= kSegmentCharacters;
    }

    MeetingAudioTrack m_track;
    double m_offset;
    QList<MeetingTranscriptSegment> m_segments;
    std::optional<QString> m_speaker;
    QString m_buffer;
    double m_start = 0;
    double m_lastEnd = 0;
};

} // namespace

QList<MeetingTranscriptSegment> assignSpeakers(const QList<MeetingTimedText>& texts,
                                               const QList<MeetingSpeakerSpan>& spans, MeetingAudioTrack track,
                                               double offset)
{
    VoiceWindow voices(spans);
    SegmentBuilder builder(track, offset);
    for (const MeetingTimedText& text : texts) {
        const QList<MeetingTimedWord> words =
            text.words.isEmpty() ? QList<MeetingTimedWord>{{text.text, text.start, text.end}} : text.words;
        for (const MeetingTimedWord& word : words) {
            builder.add(word, track == MeetingAudioTrack::microphone ? std::optional(kMeetingYouSpeakerID)
                                                                      : voices.dominantVoice(word));
        }
        builder.closeSegment();
    }
    return builder.take();
}

} // namespace korvel::MeetingSpeakerAssignment
