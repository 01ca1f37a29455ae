#include "Core/Json.h"
#include "Core/JsonView.h"
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingRecord.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace korvel;

namespace {

using korvel::test::u;

// How the Json decoder reads a file: the record, or the text of its rejection.
struct JsonDecoding {
    std::optional<MeetingRecord> record;
    std::string error;
};

JsonDecoding decodeThroughJson(const QByteArray& text)
{
    const auto object = parseJson(text);
    if (!object)
        return {std::nullopt, "the meeting file is not valid JSON"};
    try {
        return {meetingRecordFromJson(*object), {}};
    } catch (const JsonDecodeError& error) {
        return {std::nullopt, error.what()};
    }
}

std::optional<MeetingRecord> decodeFromView(const QByteArray& text)
{
    JsonViewParser parser;
    const auto root = parser.parse(text);
    return root ? meetingRecordFromJsonView(*root) : std::nullopt;
}

// A record file with `transcript` as its transcript and `extra` before the closing brace.
QByteArray fileWithTranscript(const QByteArray& transcript, const QByteArray& extra = "")
{
    return R"({"id":"6f1c2b3a-0d4e-4f5a-9b8c-7d6e5f4a3b2c","event":{"title":"Plan","attendees":[]},)"
           R"("startedAt":100.5,"duration":60,"status":"ready","microphoneOffset":0,"systemOffset":0,)"
           R"("speakers":[{"id":"you","name":"You"}],"transcript":)"
           + transcript + R"(,"warnings":[])" + extra + "}";
}

QByteArray fileWithSegment(const QByteArray& segment) { return fileWithTranscript("[" + segment + "]"); }

MeetingRecord recordWithEveryField()
{
    MeetingRecord record;
    record.id = *parseUuid(u("6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C"));
    record.event.title = u("Weekly 1:1 — Ann & Bo \"quoted\" \\ back");
    record.event.attendees = {u("ann.lee@example.com"), u("Bo Ek")};
    record.event.calendarItemIdentifier = u("item-1");
    record.event.externalIdentifier = u("ext-1");
    record.event.calendarIdentifier = u("cal-1");
    record.event.occurrenceStart = ReferenceDate{787654321.123456789};
    record.event.currentUser = u("Bo Ek");
    record.event.declinedAttendees = QStringList{u("carl@example.com")};
    record.startedAt = ReferenceDate{787654322.0000001};
    record.duration = 1834.56789;
    record.status = MeetingStatus::ready;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.systemFile = kMeetingSystemFileName;
    record.microphoneOffset = 0.1 + 0.2;
    record.systemOffset = 1e-9;
    record.speakers = {{u("you"), u("You")}, {u("speaker-1"), u("Ann Lee")}, {u("speaker-2"), u("Zoë 😀")}};
    record.categories = {u("Team")};
    record.suggestedCategories = QStringList{u("Product")};
    for (int i = 0; i < 30; ++i)
        record.transcript.append({u("segment-") + QString::number(i),
                                  i % 4 == 3 ? std::optional<QString>() : u(i % 4 == 0 ? "you" : (i % 4 == 1 ? "speaker-1" : "speaker-2")),
                                  u("Hallo, café “quoted” \"plain\" \\ tab\t line\n 会議 😀 \x01 ") + QString::number(i),
                                  i * 5.25, i * 5.25 + 4.125, i % 2 ? MeetingAudioTrack::system : MeetingAudioTrack::microphone});
    MeetingSummary summary;
    summary.overview = {{u("o1"), u("Plan agreed"), {u("segment-0")}}};
    summary.decisions = {{u("d1"), u("Ship Friday"), {}}};
    summary.actionItems = {
        {u("a1"), u("Send notes"), u("Ann"), u("tomorrow"), {u("segment-1")}, true, u("rem-1"), u("speaker-1"), false}};
    summary.sections = {{u("s1"), u("Roadmap"), {{u("p1"), u("Q3 first"), {u("segment-2")}}}}};
    summary.noteTemplate = MeetingNoteTemplate::oneOnOne;
    record.summary = summary;
    record.summaryUnavailableReason = u("reason");
    record.errorMessage = u("error");
    record.warnings = {u("The system audio was silent.")};
    record.bookmarks = {{*parseUuid(u("00000000-0000-4000-8000-000000000001")), 12.75}};
    record.noteTemplate = MeetingNoteTemplate::planning;
    record.stopReason = MeetingStopReason::callEnded(u("Zoom"));
    record.notesRevision = 2;
    return record;
}

MeetingRecord recordWithNoOptionalField()
{
    MeetingRecord record;
    record.status = MeetingStatus::recorded;
    record.transcript = {{u("microphone-0"), std::nullopt, u("Hi"), 0, 1, MeetingAudioTrack::microphone}};
    return record;
}

} // namespace

// The transcript is read straight from the parsed text and the rest through Json; whatever
// the file, the record must be the one the Json decoder reads, and a file it rejects must
// be rejected with its error.
TEST(MeetingRecordDecoding, ReadsEveryFileAsTheJsonDecoderDoes)
{
    using Check = std::function<void(const MeetingRecord&)>;
    const QByteArray full = encodeMeetingRecord(recordWithEveryField());
    const QByteArray deep = QByteArray(kMaxJsonDepth, '[') + QByteArray(kMaxJsonDepth, ']');
    struct Case {
        const char* name;
        QByteArray text;
        bool direct; // read from the parsed text rather than through Json
        Check check = {};
    };
    const Case cases[] = {
        {"every optional field present", full, true},
        {"no optional field", encodeMeetingRecord(recordWithNoOptionalField()), true},
        {"an empty transcript", fileWithTranscript("[]"), true},
        {"escapes and non-ASCII text",
         fileWithSegment(R"({"\u0069d":"a\/b","text":"caf\u00e9 \ud83d\ude00 \"q\" \\ \n 会議 ✓","start":0,"end":1,"track":"system"})"),
         true,
         [](const MeetingRecord& r) {
             EXPECT_EQ(r.transcript[0].id, u("a/b"));
             EXPECT_EQ(r.transcript[0].text, u("café 😀 \"q\" \\ \n 会議 ✓"));
         }},
        {"repeated, null and unknown keys",
         fileWithSegment(R"({"id":"a","id":"b","speakerID":"you","speakerID":null,"text":"t","start":1,"end":2,)"
                         R"("track":"microphone","later":{"nested":[1,{"k":null}]},"track":"system"})"),
         true,
         [](const MeetingRecord& r) {
             EXPECT_EQ(r.transcript[0].id, u("b"));
             EXPECT_FALSE(r.transcript[0].speakerID);
             EXPECT_EQ(r.transcript[0].track, MeetingAudioTrack::system);
         }},
        {"integers, unsigned integers, exponents and negative zero",
         fileWithTranscript(R"([{"id":"a","text":"t","start":-9223372036854775808,"end":18446744073709551615,"track":"system"},)"
                            R"({"id":"b","text":"t","start":-0.0,"end":1.5E-7,"track":"system"},)"
                            R"({"id":"c","text":"t","start":3,"end":1e3,"track":"system"}])"),
         true,
         [](const MeetingRecord& r) {
             EXPECT_EQ(r.transcript[0].start, -9223372036854775808.0);
             EXPECT_EQ(r.transcript[0].end, 18446744073709551615.0);
             EXPECT_TRUE(std::signbit(r.transcript[1].start));
             EXPECT_EQ(r.transcript[2].end, 1000);
         }},
        {"a number beyond 64 bits, which simdjson refuses",
         fileWithSegment(R"({"id":"a","text":"t","start":123456789012345678901234567890,"end":1,"track":"system"})"), false,
         [](const MeetingRecord& r) { EXPECT_EQ(r.transcript[0].start, 123456789012345678901234567890.0); }},
        {"a repeated transcript whose last one reads", fileWithTranscript("7", R"(,"transcript":[])"), true},
        {"an unknown key nested to the limit", fileWithTranscript("[]", ",\"later\":" + deep.mid(1, deep.size() - 2)), true},
        // Rejected files.
        {"a file cut off while written", full.left(full.size() / 2), false},
        {"no JSON at all", "", false},
        {"an array", "[]", false},
        {"invalid UTF-8 in a text", fileWithSegment("{\"id\":\"a\",\"text\":\"\xff\",\"start\":0,\"end\":1,\"track\":\"system\"}"),
         false},
        {"an unknown key nested beyond the limit", fileWithTranscript("[]", ",\"later\":" + deep), false},
        {"a segment without a track", fileWithSegment(R"({"id":"a","text":"t","start":0,"end":1})"), false},
        {"a segment with another track", fileWithSegment(R"({"id":"a","text":"t","start":0,"end":1,"track":"speaker"})"), false},
        {"a text that is a number", fileWithSegment(R"({"id":"a","text":5,"start":0,"end":1,"track":"system"})"), false},
        {"a null id", fileWithSegment(R"({"id":null,"text":"t","start":0,"end":1,"track":"system"})"), false},
        {"a speaker id that is a number", fileWithSegment(R"({"id":"a","speakerID":1,"text":"t","start":0,"end":1,"track":"system"})"),
         false},
        {"an end that is text", fileWithSegment(R"({"id":"a","text":"t","start":0,"end":"1","track":"system"})"), false},
        {"a segment that is no object", fileWithTranscript("[1]"), false},
        {"a transcript that is no array", fileWithTranscript("{}"), false},
        {"a null transcript", fileWithTranscript("null"), false},
        {"a repeated transcript whose last one does not read", fileWithTranscript("[]", R"(,"transcript":[2])"), false},
        {"a good transcript in a rejected record", fileWithTranscript("[]", R"(,"status":"paused")"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonDecoding expected = decodeThroughJson(c.text);
        const std::optional<MeetingRecord> direct = decodeFromView(c.text);
        EXPECT_EQ(direct.has_value(), c.direct);
        if (direct) {
            ASSERT_TRUE(expected.record) << "read from the view but rejected through Json: " << expected.error;
            EXPECT_EQ(*direct, *expected.record);
        }
        if (!expected.record) {
            try {
                decodeMeetingRecord(c.text);
                ADD_FAILURE() << "accepted a file the Json decoder rejects: " << expected.error;
            } catch (const JsonDecodeError& error) {
                EXPECT_EQ(std::string(error.what()), expected.error);
            }
            continue;
        }
        const MeetingRecord decoded = decodeMeetingRecord(c.text);
        EXPECT_EQ(decoded, *expected.record);
        if (c.check)
            c.check(decoded);
    }
    EXPECT_EQ(decodeMeetingRecord(full), recordWithEveryField());
}
