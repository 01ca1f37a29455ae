/*
 * Groups transcript segments into speaker turns in one forward pass and derives ids, cleaned text
 * and a hash from a turn. turns() compares each segment only with the last open turn, so the input
 * should already be in reading order; nothing is sorted here. openTurn() seeds a turn from its
 * first segment, which is why a turn always has one.
 */
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include "Meetings/Transcript/TranscriptCleanup.h"

#include <QHashFunctions>

#include <algorithm>

namespace korvel {

QStringList MeetingTranscriptTurn::segmentIDs() const
{
    QStringList ids;
    ids.reserve(segments.size());
    for (const MeetingTranscriptSegment& segment : segments)
        ids.append(segment.id);
    return ids;
}

QString MeetingTranscriptTurn::cleanedText(const QString& localeIdentifier) const
{
    if (segments.size() == 1) {
        QString text = MeetingTranscriptText::cleaned(segments.front().text, localeIdentifier);
        // An empty result is returned as a null string.
        return text.isEmpty() ? QString() : text;
    }
    QString out;
    for (const MeetingTranscriptSegment& segment : segments) {
        const QString text = MeetingTranscriptText::cleaned(segment.text, localeIdentifier);
        if (text.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(u' ');
        out.append(text);
    }
    out.squeeze();
    return out;
}

namespace {

size_t hashOf(const std::optional<QString>& value, size_t seed)
{
    // The flag mixed in ahead of the value keeps a missing speaker distinct from an empty one, as
    // equality does.
    return value ? qHashMulti(seed, true, *value) : ::qHash(false, seed);
}

} // namespace

size_t qHash(const MeetingTranscriptTurn& turn, size_t seed)
{
    seed = qHashMulti(seed, turn.id, hashOf(turn.speakerID, seed), int(turn.track), turn.start, turn.end);
    for (const MeetingTranscriptSegment& segment : turn.segments) {
        seed = qHashMulti(seed, segment.id, hashOf(segment.speakerID, seed), segment.text, segment.start,
                          segment.end, int(segment.track));
    }
    return seed;
}

namespace MeetingTranscriptText {

namespace {

MeetingTranscriptTurn openTurn(const MeetingTranscriptSegment& segment)
{
    return {segment.id, segment.speakerID, segment.track, {segment}, segment.start, segment.end};
}

} // namespace

QList<MeetingTranscriptTurn> turns(const QList<MeetingTranscriptSegment>& segments, double maximumGap,
                                   double maximumDuration)
{
    QList<MeetingTranscriptTurn> result;
    for (const MeetingTranscriptSegment& segment : segments) {
        if (!result.isEmpty()) {
            MeetingTranscriptTurn& last = result.last();
            // Taking the larger end keeps a segment nested inside the turn from moving its end
            // back. An overlap gives a negative gap and passes. With limits of 4 and 90, a turn
            // from 0 to 85 refuses a segment from 88 to 92: the gap of 3 fits, the length of 92
            // does not.
            const double end = std::max(last.end, segment.end);
            if (segment.speakerID == last.speakerID && segment.track == last.track
                && segment.start - last.end <= maximumGap && end - last.start <= maximumDuration) {
                last.segments.append(segment);
                last.end = end;
                continue;
            }
        }
        result.append(openTurn(segment));
    }
    return result;
}

} // namespace MeetingTranscriptText

} // namespace korvel
