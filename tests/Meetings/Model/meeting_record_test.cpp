/*
 * Pins down the JSON form of a saved meeting and the rules of its value types. fullRecord()
 * supplies a richly filled record for the exact round trip, for refused numbers and for the member
 * functions, while minimalFile() supplies the smallest accepted text, into which the decoding
 * tests splice one variation at a time. Decoding is tolerant for some keys, which fall back to a
 * default, and strict for others, which raise an error carrying the path of the bad value. The
 * last tests leave JSON aside and check visible action items, notes updates, statuses, stop
 * messages and event matching.
 */
#include "Core/AtomicFile.h"
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingRecord.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using namespace korvel;

namespace {

using korvel::test::u;

// Filled with values that are easy to damage when saving: text beyond ASCII, quotes, long
// fractions, and absent optionals beside present ones. Other tests rely on its contents, such as
// the two transcript segments, the single bookmark and the dismissed action item a2, so a change
// here can alter what they check.
MeetingRecord fullRecord()
{
    MeetingRecord record;
    record.id = *parseUuid(u("6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C"));
    record.event.title = u("Weekly 1:1 — Ann & Bo");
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
    // In doubles this sum isn't 0.3 but 0.30000000000000004, so a writer that rounds to fewer
    // digits would fail the round trip.
    record.microphoneOffset = 0.1 + 0.2;
    record.systemOffset = 0.021333333333333333;
    record.speakers = {{u("you"), u("You")}, {u("speaker-1"), u("Ann Lee")}};
    record.categories = {u("Team"), u("Product")};
    // Present but empty, which must not come back as absent.
    record.suggestedCategories = QStringList{};
    // The newline in the first text has to be written escaped, since the round trip allows no raw
    // line break in the file. The second segment has no speaker and ends at 1.5, before its start
    // at 2.0; both must be kept as they are.
    record.transcript = {
        {u("microphone-0"), u("you"), u("Hallo, café “quoted”\n"), 0.5, 2.25, MeetingAudioTrack::microphone},
        {u("system-0"), std::nullopt, u("会議です"), 2.0, 1.5, MeetingAudioTrack::system},
    };
    MeetingSummary summary;
    summary.overview = {{u("o1"), u("Plan agreed"), {u("microphone-0")}}};
    summary.decisions = {{u("d1"), u("Ship Friday"), {}}};
    // a1 is completed but not dismissed, a2 the other way round, so mixing up the two flags would
    // show.
    summary.actionItems = {
        {u("a1"), u("Send notes"), u("Ann"), u("tomorrow"), {u("system-0")}, true, u("rem-1"), u("speaker-1"), false},
        {u("a2"), u("Book room"), std::nullopt, std::nullopt, {}, false, std::nullopt, std::nullopt, true},
    };
    summary.sections = {{u("s1"), u("Roadmap"), {{u("p1"), u("Q3 first"), {u("system-0"), u("microphone-0")}}}}};
    // Differs from the record's own template, planning, so that a swap between the two fields is
    // noticed.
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

// A minimal valid file, as text, with `extra` spliced in before the closing brace.
QByteArray minimalFile(const char* extra = "")
{
    // `extra` goes right after the last value, so it must bring its own leading comma.
    return QByteArray(R"({"id":"6f1c2b3a-0d4e-4f5a-9b8c-7d6e5f4a3b2c","event":{"title":"Meeting","attendees":[]},)"
                      R"("startedAt":100.5,"duration":0,"status":"recorded","microphoneOffset":0,"systemOffset":0,)"
                      R"("speakers":[],"transcript":[],"warnings":[])")
           + extra + "}";
}

} // namespace

TEST(MeetingRecordJson, RoundTripsThroughARealFileExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kMeetingRecordFileName);
    const MeetingRecord record = fullRecord();
    writeFileAtomically(path, encodeMeetingRecord(record));
    const QByteArray written = test::readFile(path);

    const MeetingRecord back = decodeMeetingRecord(written);
    EXPECT_EQ(back, record);
    EXPECT_EQ(back.startedAt.seconds, 787654322.0000001);
    EXPECT_EQ(back.microphoneOffset, 0.1 + 0.2);
    // Encoding what was decoded gives the same bytes, so loading and saving an unchanged record
    // leaves its content as it was.
    EXPECT_EQ(encodeMeetingRecord(back), written);

    // Compact, keys in declaration order, UUIDs in upper case, dates as plain numbers.
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_TRUE(written.startsWith(R"({"id":"6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C","event":{"title":)"));
    // A stop reason is an object whose one key names the reason and whose value holds its details.
    // The closing brace in the pattern also proves that notesRevision is the last key.
    EXPECT_TRUE(written.contains(R"("stopReason":{"callEnded":{"appName":"Zoom"}},"notesRevision":2})"));
    EXPECT_TRUE(written.contains(R"("bookmarks":[{"id":"00000000-0000-4000-8000-000000000001","time":12.75}])"));
    EXPECT_TRUE(written.contains(R"("noteTemplate":"planning")"));
    EXPECT_TRUE(written.contains(R"("template":"oneOnOne")"));
}

TEST(MeetingRecordJson, LeavesAbsentOptionalsOutAndReadsDefaults)
{
    const MeetingRecord record = decodeMeetingRecord(minimalFile());
    // The file has the id in lower case and it is printed in upper case, so a UUID is read as a
    // value and its original spelling isn't kept.
    EXPECT_EQ(uuidString(record.id), u("6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C"));
    EXPECT_TRUE(record.categories.isEmpty());
    EXPECT_TRUE(record.bookmarks.isEmpty());
    EXPECT_EQ(record.noteTemplate, MeetingNoteTemplate::automatic);
    EXPECT_FALSE(record.stopReason);
    EXPECT_EQ(record.startedAt.seconds, 100.5);

    const QByteArray written = encodeMeetingRecord(record);
    // These are plain substring searches over the whole output, so the minimal file's texts must
    // not contain the words themselves. "null" is among them to show that an absent optional is
    // left out and not written as null.
    for (const char* key : {"suggestedCategories", "summary", "summaryUnavailableReason", "errorMessage", "stopReason",
                            "notesRevision", "microphoneFile", "systemFile", "calendarItemIdentifier", "occurrenceStart",
                            "declinedAttendees", "null"})
        EXPECT_FALSE(written.contains(key)) << key;
    // Unlike the optionals, these keys are written even when they hold just their default.
    for (const char* key : {"\"categories\":[]", "\"bookmarks\":[]", "\"noteTemplate\":\"automatic\""})
        EXPECT_TRUE(written.contains(key)) << key;

    // A silence reason is the key with an empty object.
    MeetingRecord stopped = record;
    stopped.stopReason = MeetingStopReason::silence();
    EXPECT_TRUE(encodeMeetingRecord(stopped).contains(R"("stopReason":{"silence":{}})"));
}

TEST(MeetingRecordJson, DecodeTable)
{
    using Check = std::function<void(const MeetingRecord&)>;
    // An accepted row must bring a check: calling an empty std::function throws
    // std::bad_function_call, which the handler below doesn't catch.
    struct Case {
        const char* extra;     // spliced into the minimal file; later keys replace earlier ones
        bool accepted;
        const char* errorPath; // for rejected files
        Check decoded = {};    // what an accepted file reads as
    };
    const Check automaticTemplate = [](const MeetingRecord& r) { EXPECT_EQ(r.noteTemplate, MeetingNoteTemplate::automatic); };
    const Check noStopReason = [](const MeetingRecord& r) { EXPECT_FALSE(r.stopReason); };
    // The same bad value is treated differently by key. An unknown noteTemplate reads as
    // automatic, but an unknown status is an error; null is fine for categories, but not for
    // transcript or warnings. A stopReason with two known reasons, a missing appName or a value of
    // the wrong type reads as no reason at all. Error paths count list entries from zero, so a bad
    // second category is categories[1].
    const Case cases[] = {
        // Tolerant keys.
        {R"(,"noteTemplate":"retro")", true, "", automaticTemplate},
        {R"(,"noteTemplate":7)", true, "", automaticTemplate},
        {R"(,"noteTemplate":null)", true, "", automaticTemplate},
        {R"(,"noteTemplate":"standup")", true, "",
         [](const MeetingRecord& r) { EXPECT_EQ(r.noteTemplate, MeetingNoteTemplate::standup); }},
        {R"(,"stopReason":{})", true, "", noStopReason},
        {R"(,"stopReason":{"silence":{},"scheduledEnd":{}})", true, "", noStopReason},
        {R"(,"stopReason":{"callEnded":{}})", true, "", noStopReason},
        {R"(,"stopReason":{"silence":[]})", true, "", noStopReason},
        {R"(,"stopReason":"silence")", true, "", noStopReason},
        {R"(,"stopReason":{"silence":{}})", true, "",
         [](const MeetingRecord& r) { EXPECT_EQ(r.stopReason, MeetingStopReason::silence()); }},
        // Null and unknown keys.
        {R"(,"categories":null,"bookmarks":null,"summary":null,"errorMessage":null)", true, "",
         [](const MeetingRecord& r) {
             EXPECT_TRUE(r.categories.isEmpty());
             EXPECT_TRUE(r.bookmarks.isEmpty());
             EXPECT_FALSE(r.summary);
             EXPECT_FALSE(r.errorMessage);
         }},
        {R"(,"futureKey":{"nested":[1,2]},"event":{"title":"T","attendees":[],"zoomLink":"x"})", true, "",
         [](const MeetingRecord& r) {
             EXPECT_EQ(r.event.title, u("T"));
             EXPECT_TRUE(r.event.attendees.isEmpty());
             EXPECT_EQ(r.status, MeetingStatus::recorded);
         }},
        // Strict keys.
        {R"(,"status":"paused")", false, "status"},
        {R"(,"status":3)", false, "status"},
        {R"(,"status":null)", false, "status"},
        {R"(,"id":"not-a-uuid")", false, "id"},
        {R"(,"duration":"12")", false, "duration"},
        {R"(,"startedAt":"2024-01-01T00:00:00Z")", false, "startedAt"},
        {R"(,"transcript":null)", false, "transcript"},
        {R"(,"transcript":[{"id":"m-0","text":"hi","start":0,"end":1,"track":"speaker"}])", false, "transcript[0].track"},
        {R"(,"transcript":[{"id":"m-0","text":"hi","start":0,"end":1}])", false, "transcript[0].track"},
        {R"(,"speakers":[{"id":"you"}])", false, "speakers[0].name"},
        {R"(,"categories":["a",1])", false, "categories[1]"},
        {R"(,"warnings":null)", false, "warnings"},
        {R"(,"microphoneFile":1)", false, "microphoneFile"},
        {R"(,"notesRevision":2.5)", false, "notesRevision"},
        {R"(,"bookmarks":[{"id":"00000000-0000-4000-8000-000000000001"}])", false, "bookmarks[0].time"},
        {R"(,"event":"Meeting")", false, "event"},
        {R"(,"event":{"title":"T"})", false, "event.attendees"},
        {R"(,"event":{"title":"T","attendees":[],"occurrenceStart":"today"})", false, "event.occurrenceStart"},
        // The summary is strict except its template.
        {R"(,"summary":{"overview":[],"decisions":[],"actionItems":[]})", true, "",
         [](const MeetingRecord& r) {
             // Stops this lambda before the dereference below if the summary is missing; the loop
             // over the cases still goes on.
             ASSERT_TRUE(r.summary);
             EXPECT_EQ(*r.summary, MeetingSummary{});
         }},
        {R"(,"summary":{"overview":[{"id":"o","text":"t"}],"decisions":[],"actionItems":[]})", false,
         "summary.overview[0].segmentIDs"},
        {R"(,"summary":{"overview":[],"decisions":[],"actionItems":[{"id":"a","text":"t"}]})", false,
         "summary.actionItems[0].segmentIDs"},
        {R"(,"summary":{"overview":[],"decisions":[],"actionItems":[{"id":"a","text":"t","segmentIDs":[],"isCompleted":"yes"}]})",
         false, "summary.actionItems[0].isCompleted"},
        {R"(,"summary":{"overview":[],"actionItems":[]})", false, "summary.decisions"},
        {R"(,"summary":[])", false, "summary"},
    };
    for (const auto& c : cases) {
        // Adds the spliced text to failure messages, including those raised inside the check
        // functions, which don't know their row.
        SCOPED_TRACE(c.extra);
        if (c.accepted) {
            // Caught here so that one wrongly rejected row is reported and the remaining rows
            // still run.
            try {
                c.decoded(decodeMeetingRecord(minimalFile(c.extra)));
            } catch (const JsonDecodeError& error) {
                ADD_FAILURE() << "rejected: " << error.what();
            }
            continue;
        }
        try {
            decodeMeetingRecord(minimalFile(c.extra));
            // Reached when decoding didn't throw, which for a strict row is the failure.
            ADD_FAILURE() << "accepted";
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.path(), c.errorPath);
        }
    }
    // Empty text, a list, a cut-off object and a bare null must all end in the same error type, so
    // a caller can handle a damaged file in one place.
    for (const char* text : {"", "[]", "{\"id\":", "null"})
        EXPECT_THROW(decodeMeetingRecord(text), JsonDecodeError) << text;
}

TEST(MeetingRecordJson, TolerantValuesDecodeToTheirDefaults)
{
    // One file combines several tolerant cases. The stop reason has an unknown key beside
    // callEnded and is still read, so unknown keys don't count; in the table above it was a second
    // known reason that made the value unusable.
    const MeetingRecord retro = decodeMeetingRecord(minimalFile(
        R"(,"noteTemplate":"retro","summary":{"overview":[],"decisions":[],"actionItems":[{"id":"a","text":"t","segmentIDs":[]}],"template":"retro"},"stopReason":{"callEnded":{"appName":"Zoom"},"other":1})"));
    EXPECT_EQ(retro.noteTemplate, MeetingNoteTemplate::automatic);
    ASSERT_TRUE(retro.summary);
    // The word "retro" has two outcomes: the record's template falls back to automatic, while the
    // summary's template becomes absent.
    EXPECT_FALSE(retro.summary->noteTemplate);
    // Sections may be missing and then read as empty, whereas a summary without decisions is
    // rejected.
    EXPECT_TRUE(retro.summary->sections.isEmpty());
    EXPECT_FALSE(retro.summary->actionItems[0].isCompleted);
    EXPECT_FALSE(retro.summary->actionItems[0].isDismissed);
    EXPECT_EQ(retro.stopReason, MeetingStopReason::callEnded(u("Zoom")));

    // Both booleans are written even when false.
    const QByteArray written = encodeMeetingRecord(retro);
    EXPECT_TRUE(written.contains(R"("segmentIDs":[],"isCompleted":false,"isDismissed":false)")) << written.constData();

    // Details that a reason doesn't use are ignored and don't make it invalid.
    EXPECT_EQ(decodeMeetingRecord(minimalFile(R"(,"stopReason":{"scheduledEnd":{"ignored":1}})")).stopReason,
              MeetingStopReason::scheduledEnd());
}

TEST(MeetingRecordJson, RefusesToEncodeNonFiniteNumbers)
{
    // JSON has no way to write NaN or infinity, so encoding has to fail instead of producing a
    // file that can't be read back.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry spoils one number at a different depth: in the record itself, in a list entry or
    // in the event. The indexes depend on fullRecord() having a second segment and a bookmark.
    const std::function<void(MeetingRecord&)> spoilers[] = {
        [&](MeetingRecord& r) { r.duration = nan; },
        [&](MeetingRecord& r) { r.systemOffset = -inf; },
        [&](MeetingRecord& r) { r.transcript[1].end = inf; },
        [&](MeetingRecord& r) { r.bookmarks[0].time = nan; },
        [&](MeetingRecord& r) { r.event.occurrenceStart = ReferenceDate{nan}; },
    };
    for (const auto& spoil : spoilers) {
        // A fresh record each time, so a failure comes from this spoiler and not from one before
        // it.
        MeetingRecord record = fullRecord();
        spoil(record);
        try {
            encodeMeetingRecord(record);
            ADD_FAILURE() << "encoded a non-finite number";
        } catch (const Failure<MeetingRecordCodingError>& error) {
            // The code is for callers to branch on, the message is the sentence for the user; both
            // are fixed here.
            EXPECT_EQ(error.code(), MeetingRecordCodingError::nonFiniteNumber);
            EXPECT_EQ(error.message(), u("The meeting couldn’t be saved because it holds an invalid number."));
        }
    }
}

TEST(MeetingRecordMembers, VisibleActionItemsAndNotesUpdateOffer)
{
    MeetingRecord record = fullRecord();
    // Added after the dismissed a2, so the result shows that a dismissed item is skipped and the
    // order of the others is kept. a1 is completed and still visible: completion doesn't hide an
    // item.
    record.summary->actionItems.append({u("a3"), u("Third"), {}, {}, {}, false, {}, {}, false});
    const QList<MeetingActionItem> visible = record.visibleActionItems();
    ASSERT_EQ(visible.size(), 2);
    EXPECT_EQ(visible[0].id, u("a1"));
    EXPECT_EQ(visible[1].id, u("a3"));
    // A copy, because `record` still needs its summary for the cases and the comparison below.
    MeetingRecord withoutNotes = record;
    withoutNotes.summary.reset();
    EXPECT_TRUE(withoutNotes.visibleActionItems().isEmpty());

    struct Case {
        std::optional<qint64> revision;
        bool emptyTranscript;
        MeetingStatus status;
        bool offers;
    };
    // An absent revision counts as old, just like 1, while 2 and the higher 3 get no offer. Even
    // an old revision gets none when the transcript is empty or the meeting is still being
    // summarized.
    const Case cases[] = {
        {std::nullopt, false, MeetingStatus::ready, true}, {1, false, MeetingStatus::ready, true},
        {2, false, MeetingStatus::ready, false},           {3, false, MeetingStatus::ready, false},
        {1, true, MeetingStatus::ready, false},            {1, false, MeetingStatus::summarizing, false},
    };
    for (const auto& c : cases) {
        MeetingRecord r = record;
        r.notesRevision = c.revision;
        r.status = c.status;
        if (c.emptyTranscript)
            r.transcript.clear();
        // An absent revision is printed as -1 in the failure message.
        EXPECT_EQ(r.offersNotesUpdate(), c.offers) << c.revision.value_or(-1) << " " << rawValue(c.status);
    }
    EXPECT_FALSE(withoutNotes.offersNotesUpdate());

    // One differing dismissal makes summaries unequal.
    MeetingSummary other = *record.summary;
    other.actionItems[0].isDismissed = true;
    EXPECT_NE(other, *record.summary);
}

TEST(MeetingValues, StatusStopMessagesAndEventMatching)
{
    // Runs over the whole enum, so a status added later is checked for a raw string that leads
    // back to it.
    for (MeetingStatus status : allCases<MeetingStatus>())
        EXPECT_EQ(enumFromRaw<MeetingStatus>(rawString(status)), status);
    // Raw strings are case-sensitive: "Ready" isn't accepted for ready.
    EXPECT_FALSE(enumFromRaw<MeetingStatus>(u("Ready")));
    const MeetingStatus processing[] = {MeetingStatus::transcribing, MeetingStatus::identifyingSpeakers,
                                        MeetingStatus::summarizing};
    // Compares each status with the list above, so a new processing status has to be added there
    // too, and a status that wrongly counts as processing fails as well.
    for (MeetingStatus status : allCases<MeetingStatus>())
        EXPECT_EQ(isProcessing(status), std::find(std::begin(processing), std::end(processing), status) != std::end(processing));

    EXPECT_EQ(MeetingStopReason::silence().message(), u("Stopped automatically after 3 minutes of silence."));
    EXPECT_EQ(MeetingStopReason::scheduledEnd().message(), u("Stopped automatically after the scheduled end."));
    EXPECT_EQ(MeetingStopReason::callEnded(u("Zoom")).message(), u("Stopped automatically when Zoom ended the call."));

    // A null pointer or an empty start leaves that field absent, which isn't the same as an empty
    // string.
    const auto context = [](std::optional<double> start, const char* item, const char* external, const char* calendar) {
        MeetingEventContext c;
        c.title = u("T");
        if (start)
            c.occurrenceStart = ReferenceDate{*start};
        if (item)
            c.calendarItemIdentifier = u(item);
        if (external)
            c.externalIdentifier = u(external);
        if (calendar)
            c.calendarIdentifier = u(calendar);
        return c;
    };
    struct Case {
        MeetingEventContext a, b;
        bool matches;
    };
    // Two events match when their starts are present and exactly equal, their calendars agree, and
    // either the item or the external identifier is the same. Items i1 and i2 therefore match
    // through the shared "e", but a start that differs by 0.0000001, a calendar known on one side
    // only, or a calendar with no other identifier means no match.
    const Case cases[] = {
        {context({}, "i", nullptr, "c"), context({}, "i", nullptr, "c"), false},
        {context(5.5, "i", nullptr, nullptr), context(5.5, "i", nullptr, nullptr), true},
        {context(5.5, "i", "e", "c1"), context(5.5, "i", "e", "c2"), false},
        {context(5.5, "i1", "e", "c"), context(5.5, "i2", "e", "c"), true},
        {context(5.5, nullptr, nullptr, "c"), context(5.5, nullptr, nullptr, "c"), false},
        {context(5.5, "i", nullptr, "c"), context(5.5000001, "i", nullptr, "c"), false},
        {context(5.5, "i", nullptr, "c"), context(5.5, "i", nullptr, nullptr), false},
    };
    for (const auto& c : cases) {
        // Asked in both directions, since the answer must not depend on which event is the one
        // asking.
        EXPECT_EQ(c.a.matches(c.b), c.matches);
        EXPECT_EQ(c.b.matches(c.a), c.matches);
    }

    MeetingEventContext event;
    event.attendees = {u("Ann"), u("Bo"), u("Ann"), u("Cy")};
    // With no declined list the attendees come back unchanged, including the repeated Ann.
    EXPECT_EQ(event.expectedAttendees(), event.attendees);
    event.declinedAttendees = QStringList{u("ann"), u("Bo")};
    // Names are compared exactly, so the declined "ann" doesn't remove "Ann", while "Bo" is
    // removed. The order and the repeated entry stay.
    EXPECT_EQ(event.expectedAttendees(), (QStringList{u("Ann"), u("Ann"), u("Cy")}));
}
