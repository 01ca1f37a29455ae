/*
 * Turns meeting notes into Json and back, one writer and one reader for each type. The summary's
 * functions sit on top: they walk their lists and hand each element to the pair for sections,
 * action items or insights, and a section passes its points on to the insight pair. Writer and
 * reader of a type have to name the same keys, since nothing else ties them together. The readers
 * are strict about ids, texts and cited segments, but let optional details, flags, sections and
 * the template be missing.
 */
#include "Meetings/Model/MeetingSummary.h"

#include "Core/Json.h"

namespace korvel {

using json::decodeObjects;
using json::encodeObjects;

Json toJson(const MeetingInsight& insight)
{
    Json object = Json::object();
    object["id"] = toStdString(insight.id);
    object["text"] = toStdString(insight.text);
    object["segmentIDs"] = json::toJson(insight.segmentIDs);
    return object;
}

MeetingInsight meetingInsightFromJson(const Json& object)
{
    MeetingInsight insight;
    insight.id = json::requiredString(object, "id");
    insight.text = json::requiredString(object, "text");
    insight.segmentIDs = json::requiredStrings(object, "segmentIDs");
    return insight;
}

namespace {
Json insightsJson(const QList<MeetingInsight>& insights)
{
    // The lambda picks the overload: toJson is overloaded, so its bare name could not be passed to
    // a template that deduces the callable's type.
    return encodeObjects(insights, [](const MeetingInsight& i) { return toJson(i); });
}
QList<MeetingInsight> insightsFromJson(const Json& object, const char* key)
{
    // One key serves both to find the array and as the label given to decodeObjects, so the two
    // cannot differ.
    return decodeObjects<MeetingInsight>(json::requiredArray(object, key), key, meetingInsightFromJson);
}
} // namespace

Json toJson(const MeetingNoteSection& section)
{
    Json object = Json::object();
    object["id"] = toStdString(section.id);
    object["title"] = toStdString(section.title);
    object["points"] = insightsJson(section.points);
    return object;
}

MeetingNoteSection meetingNoteSectionFromJson(const Json& object)
{
    MeetingNoteSection section;
    section.id = json::requiredString(object, "id");
    section.title = json::requiredString(object, "title");
    section.points = insightsFromJson(object, "points");
    return section;
}

Json toJson(const MeetingActionItem& item)
{
    Json object = Json::object();
    object["id"] = toStdString(item.id);
    object["text"] = toStdString(item.text);
    json::putIfPresent(object, "owner", item.owner);
    json::putIfPresent(object, "dueText", item.dueText);
    object["segmentIDs"] = json::toJson(item.segmentIDs);
    object["isCompleted"] = item.isCompleted;
    json::putIfPresent(object, "reminderIdentifier", item.reminderIdentifier);
    json::putIfPresent(object, "ownerSpeakerID", item.ownerSpeakerID);
    object["isDismissed"] = item.isDismissed;
    return object;
}

MeetingActionItem meetingActionItemFromJson(const Json& object)
{
    MeetingActionItem item;
    item.id = json::requiredString(object, "id");
    item.text = json::requiredString(object, "text");
    item.owner = json::optionalString(object, "owner");
    item.dueText = json::optionalString(object, "dueText");
    item.segmentIDs = json::requiredStrings(object, "segmentIDs");
    // A missing flag reads as false, the same as the member's default, so an item stored without
    // "isCompleted" comes back as open and, below, as not dismissed.
    item.isCompleted = json::optionalBool(object, "isCompleted").value_or(false);
    item.reminderIdentifier = json::optionalString(object, "reminderIdentifier");
    item.ownerSpeakerID = json::optionalString(object, "ownerSpeakerID");
    item.isDismissed = json::optionalBool(object, "isDismissed").value_or(false);
    return item;
}

Json toJson(const MeetingSummary& summary)
{
    Json object = Json::object();
    object["overview"] = insightsJson(summary.overview);
    object["decisions"] = insightsJson(summary.decisions);
    object["actionItems"] = encodeObjects(summary.actionItems, [](const MeetingActionItem& i) { return toJson(i); });
    object["sections"] = encodeObjects(summary.sections, [](const MeetingNoteSection& s) { return toJson(s); });
    // Without a template the key is left out altogether, which the reader's contains test takes as
    // no template.
    if (summary.noteTemplate)
        object["template"] = toJson(*summary.noteTemplate);
    return object;
}

MeetingSummary meetingSummaryFromJson(const Json& object)
{
    MeetingSummary summary;
    summary.overview = insightsFromJson(object, "overview");
    summary.decisions = insightsFromJson(object, "decisions");
    summary.actionItems =
        decodeObjects<MeetingActionItem>(json::requiredArray(object, "actionItems"), "actionItems", meetingActionItemFromJson);
    // Unlike the three lists above, sections may be absent: the list then stays empty. Once the
    // key counts as present its value goes through requiredArray like the others.
    if (json::presence(object, "sections") == json::Presence::Present)
        summary.sections =
            decodeObjects<MeetingNoteSection>(json::requiredArray(object, "sections"), "sections", meetingNoteSectionFromJson);
    // Only the key's existence is tested here, so a null or a value of another type also reaches
    // meetingNoteTemplateFromJson, which decides what it means.
    if (object.contains("template"))
        summary.noteTemplate = meetingNoteTemplateFromJson(object.at("template"));
    return summary;
}

} // namespace korvel
