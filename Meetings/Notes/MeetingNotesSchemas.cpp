#include "Meetings/Notes/MeetingNotesSchemas.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace korvel::MeetingNotesSchemas {

namespace {

struct Bounds {
    std::optional<int> minimum;
    std::optional<int> maximum;
};
constexpr Bounds unbounded() { return {}; }
constexpr Bounds atMost(int n) { return {std::nullopt, n}; }
constexpr Bounds oneTo(int n) { return {1, n}; }

Json record(std::initializer_list<std::pair<const char*, Json>> properties)
{
    return jsonSchemaObject(properties);
}

Json scalar(const char* type, const char* guide)
{
    Json property = Json::object();
    property["type"] = type;
    property["description"] = guide;
    return property;
}

Json text(const char* guide) { return scalar("string", guide); }
Json integer(const char* guide) { return scalar("integer", guide); }

template <std::size_t N>
Json choice(const char* guide, const char* const (&names)[N])
{
    Json property = text(guide);
    property["enum"] = Json::array();
    for (const char* name : names)
        property["enum"].push_back(name);
    return property;
}

Json list(const char* guide, Json items, Bounds bounds)
{
    Json property = scalar("array", guide);
    property["items"] = std::move(items);
    if (bounds.minimum)
        property["minItems"] = *bounds.minimum;
    if (bounds.maximum)
        property["maxItems"] = *bounds.maximum;
    return property;
}

Json plainItems(const char* type)
{
    Json items = Json::object();
    items["type"] = type;
    return items;
}

} // namespace

Json evidenceItem()
{
    return record({
        {"text", text("A concise note in your own words, at most 20 words.")},
        {"lines", list("Supporting line numbers.", plainItems("integer"), oneTo(3))},
        {"quote", text("A short exact quotation of 3 to 12 words copied from those lines.")},
    });
}

Json chunkAction()
{
    return record({
        {"line", integer("The line where the task is committed to or asked for.")},
        {"quote", text("A short exact quotation of 3 to 12 words copied from that line.")},
        {"kind", choice("commitment: the speaker says they will do it. request: someone asks another person. "
                        "suggestion: an idea, \"we should\" or \"maybe\". question: still open. alreadyDone: "
                        "finished work.",
                        kActionKindNames)},
        {"acceptedLine", integer("For a request, the line where the asked person agrees; otherwise 0.")},
        {"task", text("A specific imperative of 4 to 12 words naming what is done, for example \"Send the "
                      "pricing deck to finance\".")},
        {"owner", text("The responsible person's name exactly as spoken, or empty.")},
        {"dueText", text("The deadline exactly as spoken, for example \"by Friday\", or empty.")},
    });
}

Json chunkNotes()
{
    return record({
        {"topic", text("2 to 6 words naming the excerpt's main topic.")},
        {"points", list("Key points of this excerpt.", evidenceItem(), atMost(4))},
        {"decisions", list("Explicitly agreed decisions only.", evidenceItem(), atMost(2))},
        {"actions", list("Tasks someone takes on or is asked to do.", chunkAction(), atMost(5))},
    });
}

Json bullet()
{
    return record({
        {"text", text("One sentence.")},
        {"sources", list("Numbers of the notes this bullet is based on.", plainItems("integer"), oneTo(6))},
    });
}

Json overview()
{
    return record({{"bullets", list("3 to 5 bullets summarizing the whole meeting.", bullet(), oneTo(5))}});
}

Json finalAction()
{
    return record({
        {"sources", list("Numbers of the candidates this task comes from.", plainItems("integer"), oneTo(4))},
        {"task", text("A self-contained imperative task.")},
        {"owner", text("The owner's name copied from the candidates, or empty.")},
        {"dueText", text("The deadline copied from the candidates, or empty.")},
    });
}

Json actionList() { return record({{"actions", list("Final action items.", finalAction(), atMost(16))}}); }

Json meetingSelection()
{
    return record({{"indices", list("Numbers of the chosen items.", plainItems("integer"), oneTo(6))}});
}

Json statementReview()
{
    return record({
        {"statement", integer("The statement's number.")},
        {"verdict", choice("task: specific work the speaker takes on for after this moment. routine: carrying on "
                           "with ongoing work or a plan for today. inMeeting: done right now in the meeting. "
                           "hedged: a maybe, a hypothetical or an unaccepted offer. none: anything else.",
                           kStatementVerdictNames)},
        {"task", text("For a task, a specific imperative of 4 to 14 words naming what is done and its subject; "
                      "otherwise empty.")},
        {"owner", text("The responsible person's name exactly as spoken, or empty.")},
        {"dueText", text("The deadline exactly as spoken, or empty.")},
    });
}

Json statementReviews()
{
    return record({{"reviews", list("One review per statement.", statementReview(), atMost(12))}});
}

Json rewrite()
{
    return record({
        {"number", integer("The item's number.")},
        {"text", text("The rewritten text.")},
    });
}

Json rewrites() { return record({{"items", list("One entry per numbered item.", rewrite(), atMost(12))}}); }

Json sectionTitle()
{
    return record({
        {"number", integer("The section's number.")},
        {"title", text("A title of 2 to 5 words naming what the section is about, not a summary of its points.")},
    });
}

Json sectionTitles()
{
    return record({{"sections", list("One title per numbered section.", sectionTitle(), atMost(8))}});
}

Json nameFix()
{
    return record({
        {"line", integer("The number of the line")},
        {"correct", text("The name or term from the list, or from the title, that the line means")},
        {"written", text("The words in that line that were written instead of it, exactly as written")},
    });
}

Json nameFixes()
{
    return record({{"fixes", list("Each place where a line might have one of the meeting's names or terms written "
                                  "wrong. Empty when nothing needs fixing.",
                                  nameFix(), unbounded())}});
}

Json topicNames()
{
    return record({{"topics", list("One or two short names, one to three words each, for the projects, products, "
                                   "clients, teams or subjects this meeting is about",
                                   plainItems("string"), oneTo(2))}});
}

const Json& forCall(MeetingNotesCall call)
{
    static const Json chunk = chunkNotes(), overviewSchema = overview(), actions = actionList(),
                      selection = meetingSelection(), moment = evidenceItem(), review = statementReviews(),
                      subjects = rewrites(), titles = sectionTitles();
    switch (call) {
    case MeetingNotesCall::chunkNotes:
        return chunk;
    case MeetingNotesCall::overview:
        return overviewSchema;
    case MeetingNotesCall::actions:
        return actions;
    case MeetingNotesCall::selection:
        return selection;
    case MeetingNotesCall::markedMoment:
        return moment;
    case MeetingNotesCall::review:
        return review;
    case MeetingNotesCall::subjects:
        return subjects;
    case MeetingNotesCall::titles:
        break;
    }
    return titles;
}

QString nameForCall(MeetingNotesCall call)
{
    switch (call) {
    case MeetingNotesCall::chunkNotes:
        return QStringLiteral("GeneratedChunkNotes");
    case MeetingNotesCall::overview:
        return QStringLiteral("GeneratedOverview");
    case MeetingNotesCall::actions:
        return QStringLiteral("GeneratedActionList");
    case MeetingNotesCall::selection:
        return QStringLiteral("GeneratedMeetingSelection");
    case MeetingNotesCall::markedMoment:
        return QStringLiteral("GeneratedEvidenceItem");
    case MeetingNotesCall::review:
        return QStringLiteral("GeneratedStatementReviews");
    case MeetingNotesCall::subjects:
        return QStringLiteral("GeneratedRewrites");
    case MeetingNotesCall::titles:
        break;
    }
    return QStringLiteral("GeneratedSectionTitles");
}

} // namespace korvel::MeetingNotesSchemas
