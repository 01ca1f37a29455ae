/*
 * Saves and loads a meeting record as JSON and answers a few questions about its notes. Encoding
 * builds one object with toJson and serializes it. Decoding first tries the parser's own values
 * and falls back to a full Json parse when that gives no record. Both ways end in
 * meetingRecordFromJson, so the rules on required, optional and tolerant keys live there alone. A
 * key added to toJson needs its counterpart there, or its value is lost on the next load.
 */
#include "Meetings/Model/MeetingRecord.h"

#include "Core/Json.h"
#include "Core/JsonView.h"
#include "Core/Uuid.h"

#include <QCoreApplication>

namespace korvel {

using json::decodeObjects;
using json::encodeObjects;

// The result points into the record's own list, so edits through it change the record. Don't hold
// it across a change to that list or a replacement of the summary.
MeetingActionItem* MeetingRecord::actionItem(const QString& actionID)
{
    if (!summary)
        return nullptr;
    for (MeetingActionItem& item : summary->actionItems) {
        if (item.id == actionID)
            return &item;
    }
    return nullptr;
}

// Returns copies, so changing one leaves the record as it was; actionItem gives access to the
// stored item by its id.
QList<MeetingActionItem> MeetingRecord::visibleActionItems() const
{
    QList<MeetingActionItem> out;
    if (!summary)
        return out;
    for (const MeetingActionItem& item : summary->actionItems)
        if (!item.isDismissed)
            out.append(item);
    return out;
}

bool MeetingRecord::offersNotesUpdate() const
{
    // A missing revision counts as older than the current one. With the current revision at 2, no
    // value and 1 offer the update, while 2 and above do not.
    return status == MeetingStatus::ready && summary && !transcript.isEmpty()
           && (!notesRevision || *notesRevision < kCurrentNotesRevision);
}

QString errorMessage(MeetingRecordCodingError error)
{
    switch (error) {
    case MeetingRecordCodingError::nonFiniteNumber:
        //: Saving a meeting failed because one of its times or lengths is not a valid number
        return QCoreApplication::translate("korvel::MeetingRecord",
                                           "The meeting couldn’t be saved because it holds an invalid number.");
    }
    // Reached only by a value outside the enum, which gives an empty text.
    return {};
}

// Optional values that are not set leave their key out, and the decoder reads a missing key as not
// set.
Json toJson(const MeetingRecord& record)
{
    Json object = Json::object();
    object["id"] = toStdString(uuidString(record.id));
    object["event"] = toJson(record.event);
    object["startedAt"] = toJson(record.startedAt);
    object["duration"] = record.duration;
    object["status"] = toJson(record.status);
    json::putIfPresent(object, "microphoneFile", record.microphoneFile);
    json::putIfPresent(object, "systemFile", record.systemFile);
    object["microphoneOffset"] = record.microphoneOffset;
    object["systemOffset"] = record.systemOffset;
    object["speakers"] = encodeObjects(record.speakers, [](const MeetingSpeaker& s) { return toJson(s); });
    object["categories"] = json::toJson(record.categories);
    // No suggestions and an empty list of suggestions differ: the first writes no key, the second
    // an empty array.
    if (record.suggestedCategories)
        object["suggestedCategories"] = json::toJson(*record.suggestedCategories);
    object["transcript"] = encodeObjects(record.transcript, [](const MeetingTranscriptSegment& s) { return toJson(s); });
    if (record.summary)
        object["summary"] = toJson(*record.summary);
    json::putIfPresent(object, "summaryUnavailableReason", record.summaryUnavailableReason);
    json::putIfPresent(object, "errorMessage", record.errorMessage);
    object["warnings"] = json::toJson(record.warnings);
    object["bookmarks"] = encodeObjects(record.bookmarks, [](const MeetingBookmark& b) { return toJson(b); });
    object["noteTemplate"] = toJson(record.noteTemplate);
    if (record.stopReason)
        object["stopReason"] = toJson(*record.stopReason);
    if (record.notesRevision)
        object["notesRevision"] = *record.notesRevision;
    return object;
}

// Fields are read one after another and the first that fails ends the decoding, so a record with
// several bad fields reports just the earliest one in this order.
MeetingRecord meetingRecordFromJson(const Json& object)
{
    if (!object.is_object())
        throw JsonDecodeError({}, "expected a meeting object");
    // The fresh id and current time set by the defaults are both overwritten below. The defaults
    // that can remain are those of the optional keys, such as no bookmarks and the automatic note
    // template.
    MeetingRecord record;
    const auto id = parseUuid(json::requiredString(object, "id"));
    if (!id)
        throw JsonDecodeError("id", "expected a UUID string");
    record.id = *id;
    const Json& event = json::requiredObject(object, "event");
    record.event = json::decodeWithin("event", [&] { return meetingEventContextFromJson(event); });
    record.startedAt = ReferenceDate{json::requiredNumber(object, "startedAt")};
    record.duration = json::requiredNumber(object, "duration");
    record.status = meetingStatusFromJson(json::requiredValue(object, "status"), "status");
    record.microphoneFile = json::optionalString(object, "microphoneFile");
    record.systemFile = json::optionalString(object, "systemFile");
    record.microphoneOffset = json::requiredNumber(object, "microphoneOffset");
    record.systemOffset = json::requiredNumber(object, "systemOffset");
    record.speakers =
        decodeObjects<MeetingSpeaker>(json::requiredArray(object, "speakers"), "speakers", meetingSpeakerFromJson);
    // A missing key becomes an empty list here, whereas suggestedCategories below stays unset.
    record.categories = json::optionalStrings(object, "categories").value_or(QStringList());
    record.suggestedCategories = json::optionalStrings(object, "suggestedCategories");
    record.transcript = decodeObjects<MeetingTranscriptSegment>(json::requiredArray(object, "transcript"), "transcript",
                                                                meetingTranscriptSegmentFromJson);
    // A missing summary is fine, but one that is present and doesn't decode rejects the whole
    // record, unlike the stop reason further down.
    if (json::presence(object, "summary") == json::Presence::Present) {
        const Json& summary = json::requiredObject(object, "summary");
        record.summary = json::decodeWithin("summary", [&] { return meetingSummaryFromJson(summary); });
    }
    record.summaryUnavailableReason = json::optionalString(object, "summaryUnavailableReason");
    record.errorMessage = json::optionalString(object, "errorMessage");
    record.warnings = json::requiredStrings(object, "warnings");
    if (json::presence(object, "bookmarks") == json::Presence::Present)
        record.bookmarks =
            decodeObjects<MeetingBookmark>(json::requiredArray(object, "bookmarks"), "bookmarks", meetingBookmarkFromJson);
    // The two tolerant keys: a value that does not decode never rejects the record.
    if (object.contains("noteTemplate"))
        record.noteTemplate = meetingNoteTemplateFromJson(object.at("noteTemplate")).value_or(MeetingNoteTemplate::automatic);
    if (json::presence(object, "stopReason") == json::Presence::Present) {
        // meetingStopReasonFromJson reports a bad value by throwing, so it is caught here; the
        // meeting then loads without a stop reason.
        try {
            record.stopReason = meetingStopReasonFromJson(object.at("stopReason"));
        } catch (const JsonDecodeError&) {
            record.stopReason.reset();
        }
    }
    // Stays unset for a record without the key, which offersNotesUpdate takes as outdated.
    record.notesRevision = json::optionalInteger(object, "notesRevision");
    return record;
}

QByteArray encodeMeetingRecord(const MeetingRecord& record)
{
    // Translates the JSON layer's exception into the coding error that errorMessage can put into
    // words for the user.
    try {
        return serializeJson(toJson(record));
    } catch (const JsonDecodeError&) { // the one refusal: a number that is not finite
        throw Failure<MeetingRecordCodingError>(MeetingRecordCodingError::nonFiniteNumber);
    }
}

// Splits the root object in two: the transcript is decoded directly from the parsed values, and
// the other keys are copied into a small Json object for meetingRecordFromJson. That function
// requires a transcript key, so an empty array stands in for it, and the real segments are moved
// in after the decoding succeeds.
std::optional<MeetingRecord> meetingRecordFromJsonView(const JsonView& root)
{
    if (root.type() != JsonView::Type::object)
        return std::nullopt;
    Json object = Json::object();
    // Overwritten on each occurrence of the key, so for a repeated transcript the last one wins,
    // as for the other keys.
    std::optional<JsonView> transcript;
    root.forEachField([&](std::string_view key, const JsonView& value) {
        if (key == "transcript") {
            transcript = value;
            object["transcript"] = Json::array(); // holds the key's place; replaced below
        } else {
            object[std::string(key)] = value.toJson(); // a repeated key: the last wins
        }
    });
    // Without this check the object would lack the required key anyway; the caller's second pass
    // then reports it by name.
    if (!transcript)
        return std::nullopt;
    // Decoded before the remaining fields, so an unreadable transcript gives up early.
    auto segments = transcriptFromJsonView(*transcript);
    if (!segments)
        return std::nullopt;
    // The error is dropped on purpose, because decodeMeetingRecord runs the full decoding next and
    // that one throws it to the caller.
    try {
        MeetingRecord record = meetingRecordFromJson(object);
        record.transcript = *std::move(segments);
        return record;
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

MeetingRecord decodeMeetingRecord(const QByteArray& data)
{
    // One parser per thread, created on that thread's first call and reused by later ones, so
    // decoding on several threads at once shares no parser.
    thread_local JsonViewParser parser;
    if (const auto root = parser.parse(data))
        if (auto record = meetingRecordFromJsonView(*root))
            return *std::move(record);
    // Parses the same bytes a second time. This happens when the first pass gave no record, either
    // to read what it couldn't or to produce the precise error.
    const auto object = parseJson(data);
    if (!object)
        throw JsonDecodeError({}, "the meeting file is not valid JSON");
    return meetingRecordFromJson(*object);
}

// Uses the stored speaker names, not the translated ones from displayName, so the text doesn't
// change with the interface language.
QString meetingNamingText(const MeetingRecord& record, std::optional<qsizetype> partLength)
{
    QStringList parts{record.event.title};
    parts += record.event.attendees;
    for (const MeetingSpeaker& speaker : record.speakers)
        parts.append(speaker.name);
    parts += record.categories;
    // The limit applies to each part, not to the joined text, which still grows with the number of
    // parts. With a limit of 6, the title "Weekly sync" and the attendee "Ann Lee" give "Weekly
    // Ann Le".
    if (partLength)
        for (QString& part : parts)
            if (part.size() > *partLength)
                part.truncate(*partLength);
    return parts.join(u' ');
}

} // namespace korvel
