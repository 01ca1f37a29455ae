/*
 * Converts transcript segments to and from Json, and offers a second, quicker way in that reads a
 * whole transcript array straight from the parsed text. The quick way builds each segment in place
 * inside the result list and shares repeated speaker ids between segments. It accepts all or
 * nothing: one element it cannot vouch for makes the whole result nullopt, and the error then has
 * to come from the Json reader. A change to a segment's keys must therefore be made in the writer
 * and in both readers.
 */
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include "Core/Json.h"

#include <string_view>
#include <utility>
#include <vector>

namespace korvel {

Json toJson(const MeetingTranscriptSegment& segment)
{
    Json object = Json::object();
    object["id"] = toStdString(segment.id);
    json::putIfPresent(object, "speakerID", segment.speakerID);
    object["text"] = toStdString(segment.text);
    object["start"] = segment.start;
    object["end"] = segment.end;
    object["track"] = toJson(segment.track);
    return object;
}

MeetingTranscriptSegment meetingTranscriptSegmentFromJson(const Json& object)
{
    MeetingTranscriptSegment segment;
    segment.id = json::requiredString(object, "id");
    segment.speakerID = json::optionalString(object, "speakerID");
    segment.text = json::requiredString(object, "text");
    segment.start = json::requiredNumber(object, "start");
    segment.end = json::requiredNumber(object, "end");
    segment.track = meetingAudioTrackFromJson(json::requiredValue(object, "track"), "track");
    return segment;
}

namespace {

// Speaker ids repeat through a transcript: a few read before are shared rather than copied.
class SpeakerIDs {
public:
    // Searches the few remembered ids in order and returns the stored QString, whose copies share
    // one buffer. Once eight are kept, a further new id is converted each time it occurs and not
    // remembered. The stored views point into the parsed text, so that text must outlive this
    // object.
    QString operator()(std::string_view utf8)
    {
        for (const auto& [text, id] : m_seen)
            if (text == utf8)
                return id;
        QString id = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (m_seen.size() < kKept)
            m_seen.push_back({utf8, id});
        return id;
    }

private:
    static constexpr std::size_t kKept = 8;
    std::vector<std::pair<std::string_view, QString>> m_seen; // views into the parsed text
};

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Reads one element into a new `segment` as meetingTranscriptSegmentFromJson reads it: the
// last of repeated keys counts, unknown keys are ignored, null is absent. False when
// meetingTranscriptSegmentFromJson would reject the element, or might.
bool readSegment(const JsonView& object, MeetingTranscriptSegment& segment, SpeakerIDs& speakerIDs)
{
    if (object.type() != JsonView::Type::object)
        return false;
    bool hasID = false, hasText = false, hasStart = false, hasEnd = false, hasTrack = false, ok = true;
    // A wrong type fails the element even when a later field repeats the key with a good value, as
    // in "start":"x" followed by "start":1. That is stricter than the last-key rule, but costs
    // only the fallback to Json.
    object.forEachField([&](std::string_view key, const JsonView& value) {
        // The callback does not stop the walk, so after a failure the remaining fields are passed
        // over here.
        if (!ok)
            return;
        const JsonView::Type type = value.type();
        if (key == "id" || key == "text") {
            if (type != JsonView::Type::string) {
                ok = false;
                return;
            }
            (key == "id" ? segment.id : segment.text) = fromUtf8(value.string());
            (key == "id" ? hasID : hasText) = true;
        } else if (key == "speakerID") {
            // Null has to clear the id rather than be skipped: with "speakerID":"a" and then
            // "speakerID":null the last one counts, and the segment has no speaker.
            if (type == JsonView::Type::null)
                segment.speakerID.reset();
            else if (type == JsonView::Type::string)
                segment.speakerID = speakerIDs(value.string());
            else
                ok = false;
        } else if (key == "start" || key == "end") {
            if (!value.isNumber()) {
                ok = false;
                return;
            }
            (key == "start" ? segment.start : segment.end) = value.number();
            (key == "start" ? hasStart : hasEnd) = true;
        } else if (key == "track") {
            const auto track = type == JsonView::Type::string ? enumFromRaw<MeetingAudioTrack>(value.string())
                                                              : std::nullopt;
            if (!track) {
                ok = false;
                return;
            }
            segment.track = *track;
            hasTrack = true;
        }
    });
    // The flags catch missing keys, which the defaults of the segment would otherwise hide:
    // without "start" it would silently begin at 0. The speaker has no flag because it is
    // optional.
    return ok && hasID && hasText && hasStart && hasEnd && hasTrack;
}

} // namespace

std::optional<QList<MeetingTranscriptSegment>> transcriptFromJsonView(const JsonView& array)
{
    if (array.type() != JsonView::Type::array)
        return std::nullopt;
    QList<MeetingTranscriptSegment> segments;
    // The hint only sizes the allocation; the list's length comes from the elements actually read.
    segments.reserve(qsizetype(array.sizeHint()));
    SpeakerIDs speakerIDs;
    bool ok = true;
    array.forEachElement([&](const JsonView& element) {
        // The element is appended before it is read, so a failed read leaves a partly filled
        // segment at the end. That is why the whole list is dropped below. Later elements are then
        // neither appended nor read.
        if (ok)
            ok = readSegment(element, segments.emplaceBack(), speakerIDs);
    });
    if (!ok)
        return std::nullopt;
    return segments;
}

} // namespace korvel
