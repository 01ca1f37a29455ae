/*
 * Turns parsed model answers into pipeline values, one function per answer shape. The public
 * functions are built from a few helpers that read a required integer, string, enumeration name or
 * list, and nested objects are read by passing one reader to another. Nothing is caught here, so
 * one bad entry makes the whole answer fail rather than shortening the list. The checks concern
 * form alone: whether a line or source number refers to anything is left to the code that uses it.
 */
#include "Meetings/Notes/MeetingNotesAnswers.h"

#include "Meetings/Model/MeetingJsonCoding.h"
#include "Meetings/Notes/MeetingNotesSchemas.h"

#include <limits>
#include <string>

namespace korvel::MeetingNotesAnswers {

namespace {

// Reads 64 bits first and narrows only after the range check, so 3000000000 throws instead of
// turning into some other int.
int integer(const Json& object, const char* key)
{
    const qint64 value = json::requiredInteger(object, key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonDecodeError(key, "integer out of range");
    return int(value);
}

QString text(const Json& object, const char* key) { return json::requiredString(object, key); }

// Every element of the list under `key`, read by `read`; failures name the element.
template <typename Read>
auto each(const Json& object, const char* key, Read read) -> QList<decltype(read(object))>
{
    // The decltype takes just the reader's result type; the reader is not run on the enclosing
    // object.
    return meetingjson::decodeObjects<decltype(read(object))>(json::requiredArray(object, key), key, read);
}

// Bare numbers have no key, so each is wrapped as {"value": 7} and goes through the same type and
// range checks as a named integer.
QList<int> integers(const Json& object, const char* key)
{
    return each(object, key, [](const Json& element) {
        return integer(Json{{"value", element}}, "value");
    });
}

// The case whose name equals the text exactly; a case-sensitive match, nothing trimmed.
template <typename E, std::size_t N>
E caseNamed(const Json& object, const char* key, const char* const (&names)[N])
{
    // The position of the name becomes the enumerator, so the names must stand in the order of the
    // cases, and the cases must count up from zero without gaps. Inserting a case in one place
    // alone would shift the meaning of those after it.
    const std::string name = json::requiredString(object, key).toStdString();
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return E(i);
    }
    throw JsonDecodeError(key, "not one of the enumeration's names");
}

// Neither line number is compared with the transcript here; building a candidate looks both up
// among the allowed lines.
MeetingNotesDraft::Action chunkAction(const Json& object)
{
    MeetingNotesDraft::Action action;
    action.line = integer(object, "line");
    action.quote = text(object, "quote");
    action.kind = caseNamed<MeetingActionKind>(object, "kind", MeetingNotesSchemas::kActionKindNames);
    action.acceptedLine = integer(object, "acceptedLine");
    action.task = text(object, "task");
    action.owner = text(object, "owner");
    action.dueText = text(object, "dueText");
    return action;
}

// Shared by subjects and titles, whose entries differ only in the key that holds the text.
MeetingNotesRewrite numbered(const Json& object, const char* textKey)
{
    return {integer(object, "number"), text(object, textKey)};
}

} // namespace

MeetingNotesDraft::Item evidenceItem(const Json& answer)
{
    MeetingNotesDraft::Item item;
    item.text = text(answer, "text");
    item.lines = integers(answer, "lines");
    item.quote = text(answer, "quote");
    return item;
}

MeetingNotesDraft chunkNotes(const Json& answer)
{
    MeetingNotesDraft draft;
    draft.topic = text(answer, "topic");
    draft.points = each(answer, "points", evidenceItem);
    draft.decisions = each(answer, "decisions", evidenceItem);
    draft.actions = each(answer, "actions", chunkAction);
    return draft;
}

QList<MeetingNotesBullet> overview(const Json& answer)
{
    return each(answer, "bullets", [](const Json& bullet) {
        return MeetingNotesBullet{text(bullet, "text"), integers(bullet, "sources")};
    });
}

QList<MeetingNotesFinalAction> actions(const Json& answer)
{
    return each(answer, "actions", [](const Json& action) {
        MeetingNotesFinalAction result;
        result.sources = integers(action, "sources");
        result.task = text(action, "task");
        result.owner = text(action, "owner");
        result.dueText = text(action, "dueText");
        return result;
    });
}

QList<int> selection(const Json& answer) { return integers(answer, "indices"); }

QList<MeetingNotesStatementReview> review(const Json& answer)
{
    // The three text properties are required whatever the verdict is, so an entry that omits one
    // throws.
    return each(answer, "reviews", [](const Json& object) {
        MeetingNotesStatementReview review;
        review.statement = integer(object, "statement");
        review.verdict = caseNamed<MeetingNotesStatementReview::Verdict>(object, "verdict",
                                                                         MeetingNotesSchemas::kStatementVerdictNames);
        review.task = text(object, "task");
        review.owner = text(object, "owner");
        review.dueText = text(object, "dueText");
        return review;
    });
}

QList<MeetingNotesRewrite> subjects(const Json& answer)
{
    return each(answer, "items", [](const Json& item) { return numbered(item, "text"); });
}

QList<MeetingNotesRewrite> titles(const Json& answer)
{
    return each(answer, "sections", [](const Json& section) { return numbered(section, "title"); });
}

QList<GeneratedNameFix> nameFixes(const Json& answer)
{
    return each(answer, "fixes", [](const Json& fix) {
        // The values are assigned by position. The last two are both strings, so swapping them
        // would still compile and would reverse the correction.
        return GeneratedNameFix{integer(fix, "line"), text(fix, "correct"), text(fix, "written")};
    });
}

QStringList topicNames(const Json& answer)
{
    return each(answer, "topics", [](const Json& topic) {
        // Checked before the conversion so that a wrong type is reported as JsonDecodeError and
        // not as the JSON library's own exception. The key is empty because the element has none.
        if (!topic.is_string())
            throw JsonDecodeError({}, "expected a string");
        return toQString(topic.get<std::string>());
    });
}

} // namespace korvel::MeetingNotesAnswers
