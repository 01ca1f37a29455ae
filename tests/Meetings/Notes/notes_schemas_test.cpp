/*
 * Checks the JSON schemas that describe the model's answers, and the reading of such answers into
 * values. Two schemas are compared with their full written form, a recursive helper tests the
 * closed-record rule on a list of schemas, and a table of sample answers goes through
 * schemaViolation to show which limits are enforced. The last test skips the schema check and
 * hands parsed JSON straight to the readers, which must therefore reject unusable values
 * themselves.
 */
#include "Meetings/Notes/MeetingNotesAnswers.h"
#include "Meetings/Notes/MeetingNotesSchemas.h"
#include "Platform/LanguageModel/JsonSchemaCheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvel;

namespace {

// Every object schema inside `schema` requires all its properties and allows no others.
void expectClosedRecords(const Json& schema, const std::string& path)
{
    // Recursion follows object properties and array items and ends at plain types such as string
    // or integer. The path grows on the way down, for example chunkNotes.points[].lines, so a
    // failure names the nested record at fault.
    if (schema.value("type", "") == "object") {
        // Names are collected in the order the properties are iterated. JSON arrays compare
        // element by element, so required must list the same names in that same order, not just
        // the same set.
        Json names = Json::array();
        for (auto it = schema["properties"].begin(); it != schema["properties"].end(); ++it) {
            names.push_back(it.key());
            expectClosedRecords(it.value(), path + "." + it.key());
        }
        EXPECT_EQ(schema["required"], names) << path;
        EXPECT_EQ(schema["additionalProperties"], false) << path;
    } else if (schema.value("type", "") == "array") {
        expectClosedRecords(schema["items"], path + "[]");
    }
}

} // namespace

TEST(MeetingNotesSchemas, ChunkNotesAndTopicNamesMatchTheirWrittenForm)
{
    // The line breaks between the JSON tokens are for reading only; parsing drops them, so they
    // cannot affect the text comparison below. Spaces inside the descriptions do count, as do the
    // limits and the order of required.
    const auto chunkNotes = parseJson(R"({"type":"object","properties":{
 "topic":{"type":"string","description":"2 to 6 words naming the excerpt's main topic."},
 "points":{"type":"array","description":"Key points of this excerpt.","items":{"type":"object","properties":{
   "text":{"type":"string","description":"A concise note in your own words, at most 20 words."},
   "lines":{"type":"array","description":"Supporting line numbers.","items":{"type":"integer"},"minItems":1,"maxItems":3},
   "quote":{"type":"string","description":"A short exact quotation of 3 to 12 words copied from those lines."}},
   "required":["text","lines","quote"],"additionalProperties":false},"maxItems":4},
 "decisions":{"type":"array","description":"Explicitly agreed decisions only.","items":{"type":"object","properties":{
   "text":{"type":"string","description":"A concise note in your own words, at most 20 words."},
   "lines":{"type":"array","description":"Supporting line numbers.","items":{"type":"integer"},"minItems":1,"maxItems":3},
   "quote":{"type":"string","description":"A short exact quotation of 3 to 12 words copied from those lines."}},
   "required":["text","lines","quote"],"additionalProperties":false},"maxItems":2},
 "actions":{"type":"array","description":"Tasks someone takes on or is asked to do.","items":{"type":"object","properties":{
   "line":{"type":"integer","description":"The line where the task is committed to or asked for."},
   "quote":{"type":"string","description":"A short exact quotation of 3 to 12 words copied from that line."},
   "kind":{"type":"string","description":"commitment: the speaker says they will do it. request: someone asks another person. suggestion: an idea, \"we should\" or \"maybe\". question: still open. alreadyDone: finished work.","enum":["commitment","request","suggestion","question","alreadyDone"]},
   "acceptedLine":{"type":"integer","description":"For a request, the line where the asked person agrees; otherwise 0."},
   "task":{"type":"string","description":"A specific imperative of 4 to 12 words naming what is done, for example \"Send the pricing deck to finance\"."},
   "owner":{"type":"string","description":"The responsible person's name exactly as spoken, or empty."},
   "dueText":{"type":"string","description":"The deadline exactly as spoken, for example \"by Friday\", or empty."}},
   "required":["line","quote","kind","acceptedLine","task","owner","dueText"],"additionalProperties":false},"maxItems":5}},
 "required":["topic","points","decisions","actions"],"additionalProperties":false})");
    const auto topicNames = parseJson(R"({"type":"object","properties":{
 "topics":{"type":"array","description":"One or two short names, one to three words each, for the projects, products, clients, teams or subjects this meeting is about","items":{"type":"string"},"minItems":1,"maxItems":2}},
 "required":["topics"],"additionalProperties":false})");
    // Both values are dereferenced below, so a typing error in the literals has to end the test
    // here.
    ASSERT_TRUE(chunkNotes && topicNames);
    // Compared as text, so the order of every key counts.
    EXPECT_EQ(serializeJson(MeetingNotesSchemas::chunkNotes()), serializeJson(*chunkNotes));
    EXPECT_EQ(serializeJson(MeetingNotesSchemas::topicNames()), serializeJson(*topicNames));
}

// A new property must be added to required as well, or this test fails. A schema is covered only
// if it stands in the list below.
TEST(MeetingNotesSchemas, EveryRecordRequiresAllItsPropertiesAndNoOthers)
{
    const std::pair<const char*, Json> schemas[] = {
        {"chunkNotes", MeetingNotesSchemas::chunkNotes()},     {"overview", MeetingNotesSchemas::overview()},
        {"actionList", MeetingNotesSchemas::actionList()},     {"selection", MeetingNotesSchemas::meetingSelection()},
        {"evidenceItem", MeetingNotesSchemas::evidenceItem()}, {"reviews", MeetingNotesSchemas::statementReviews()},
        {"rewrites", MeetingNotesSchemas::rewrites()},         {"titles", MeetingNotesSchemas::sectionTitles()},
        {"nameFixes", MeetingNotesSchemas::nameFixes()},       {"topicNames", MeetingNotesSchemas::topicNames()},
    };
    for (const auto& [name, schema] : schemas)
        expectClosedRecords(schema, name);
    // The comparison is by position, so reordering the verdicts fails as surely as renaming one.
    EXPECT_EQ(MeetingNotesSchemas::statementReview()["properties"]["verdict"]["enum"],
              Json::array({"task", "routine", "inMeeting", "hedged", "none"}));
    // The list of fixes has no upper limit, unlike points or topics, so its length alone cannot
    // make an answer fail.
    EXPECT_FALSE(MeetingNotesSchemas::nameFixes()["properties"]["fixes"].contains("maxItems"));
}

// Rejected answers are meant to break a single rule, so that the case name tells which check
// stopped working. When adding one, keep the rest of the answer valid.
TEST(MeetingNotesSchemas, ChecksBoundsAndNamesOfAnswers)
{
    struct Case {
        const char* name;
        Json schema;
        const char* answer;
        bool accepted;
    };
    // The limits are tried from both sides. Chunk notes allow 4 points, so five identical valid
    // ones fail on the count alone, and a point needs at least one line. Empty lists pass for
    // actions and fixes but not for bullets. Enum values are case-sensitive, so "InMeeting" is not
    // "inMeeting", and the text "1" does not pass as an integer.
    const Case cases[] = {
        {"empty chunk", MeetingNotesSchemas::chunkNotes(), R"({"topic":"t","points":[],"decisions":[],"actions":[]})", true},
        {"five points", MeetingNotesSchemas::chunkNotes(),
         R"({"topic":"t","points":[{"text":"a","lines":[1],"quote":"q"},{"text":"a","lines":[1],"quote":"q"},
             {"text":"a","lines":[1],"quote":"q"},{"text":"a","lines":[1],"quote":"q"},{"text":"a","lines":[1],"quote":"q"}],
             "decisions":[],"actions":[]})",
         false},
        {"point citing no line", MeetingNotesSchemas::chunkNotes(),
         R"({"topic":"t","points":[{"text":"a","lines":[],"quote":"q"}],"decisions":[],"actions":[]})", false},
        {"overview without bullets", MeetingNotesSchemas::overview(), R"({"bullets":[]})", false},
        {"empty action list", MeetingNotesSchemas::actionList(), R"({"actions":[]})", true},
        {"seven indices", MeetingNotesSchemas::meetingSelection(), R"({"indices":[1,2,3,4,5,6,7]})", false},
        {"verdict in other case", MeetingNotesSchemas::statementReviews(),
         R"({"reviews":[{"statement":1,"verdict":"InMeeting","task":"","owner":"","dueText":""}]})", false},
        {"extra property", MeetingNotesSchemas::rewrites(), R"({"items":[{"number":1,"text":"a","note":"x"}]})", false},
        {"number as text", MeetingNotesSchemas::sectionTitles(), R"({"sections":[{"number":"1","title":"a"}]})", false},
        {"no name fixes", MeetingNotesSchemas::nameFixes(), R"({"fixes":[]})", true},
        {"three topics", MeetingNotesSchemas::topicNames(), R"({"topics":["a","b","c"]})", false},
        {"not an object", MeetingNotesSchemas::topicNames(), R"(["a"])", false},
    };
    for (const Case& c : cases) {
        const auto answer = parseJson(c.answer);
        // Each sample must be well-formed JSON, even the rejected ones; otherwise the case would
        // test the parser and not the schema.
        ASSERT_TRUE(answer) << c.name;
        // The result is empty when the answer fits and otherwise holds a description of the
        // violation, which the failure message prints to show why an answer was refused.
        const auto violation = schemaViolation(*answer, c.schema);
        EXPECT_EQ(!violation, c.accepted) << c.name << ": " << violation.value_or("accepted");
    }
}

TEST(MeetingNotesAnswers, AnalysisAnswersReadEntryByEntry)
{
    const auto fixes = parseJson(R"({"fixes":[{"line":4,"correct":"Korvel","written":"Carvel"}]})");
    const auto topics = parseJson(R"({"topics":["Atlas launch","Hiring"]})");
    ASSERT_TRUE(fixes && topics);
    // The two spellings differ, so the comparison also catches a reader that swaps the correct
    // name with the written one.
    EXPECT_EQ(MeetingNotesAnswers::nameFixes(*fixes),
              QList<GeneratedNameFix>({GeneratedNameFix{4, QStringLiteral("Korvel"), QStringLiteral("Carvel")}}));
    EXPECT_EQ(MeetingNotesAnswers::topicNames(*topics), QStringList({QStringLiteral("Atlas launch"), QStringLiteral("Hiring")}));
    // 1e12 is a floating-point value far beyond a 32-bit integer. The reader must throw and not
    // hand on a truncated line number, which could point at some unrelated line.
    EXPECT_THROW(MeetingNotesAnswers::nameFixes(Json{{"fixes", Json::array({Json{{"line", 1e12}, {"correct", "a"}, {"written", "b"}}})}}),
                 JsonDecodeError);
}
