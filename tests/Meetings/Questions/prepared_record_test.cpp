/*
 * Pins how a meeting record becomes searchable passages and how those passages rank for a
 * question. One hand-built record feeds both tests: the first compares passages and their terms
 * with literals under four language guesses, the second compares the order of passages from two
 * nearly identical meetings. Helpers flatten passages to strings, so a mismatch prints as a
 * readable line. The literals depend on the record's exact texts, times and ids, so a changed
 * segment or note means working them out again.
 */
#include "Meetings/Questions/MeetingPassageCache.h"
#include "Meetings/Questions/MeetingPreparedRecord.h"
#include "Meetings/Questions/MeetingQuestionRetrieval.h"
#include "Meetings/Questions/MeetingRecordPassages.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <vector>

using namespace korvel;

namespace {

using korvel::test::u;

// A null speakerID becomes an empty optional, an unassigned speaker, which is how system-8 comes
// to be labelled "Speaker" in the expected turns.
MeetingTranscriptSegment preparedSegment(const char* id, const char* speakerID, const char* text, double start,
                                         double end)
{
    // The track follows from the id alone: "system-4" goes to the system track, an id without that
    // prefix to the microphone. Renaming a segment can therefore move it to the other track.
    const QString segmentID = u(id);
    const MeetingAudioTrack track =
        segmentID.startsWith(u"system") ? MeetingAudioTrack::system : MeetingAudioTrack::microphone;
    return {segmentID, speakerID ? std::optional<QString>(u(speakerID)) : std::nullopt, u(text), start, end, track};
}

// Notes of every kind and a transcript with punctuation, fillers, stutters and repeated
// phrases, an echo of the loudspeakers on the microphone, non-ASCII letters (composed and
// decomposed accents, full-width forms, CJK, Hangul, an emoji sequence), empty and
// whitespace-only segments, turns of several segments and a turn of fillers only.
MeetingRecord variedMeeting()
{
    MeetingRecord record;
    record.id = QUuid::fromString(u"1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D");
    record.event.title = u"Café roadmap — Q3 «Zoë» review"_qs;
    record.event.attendees = {u"zoe.muller@example.com"_qs, u"İlker Şahin"_qs};
    record.startedAt = ReferenceDate{800000000};
    record.duration = 900;
    record.status = MeetingStatus::ready;
    record.speakers = {{u"you"_qs, u"You"_qs}, {u"speaker-1"_qs, u"Zoë Müller"_qs}, {u"speaker-2"_qs, u"田中"_qs}};
    record.categories = {u"Product"_qs, u"Straße-Planung"_qs};

    // Some rows depend on each other. system-1 and system-2 hold no words, yet their ids stay in
    // the turn that runs from system-0 to system-3. microphone-0 lies inside system-4 in time
    // (12.2 to 14 within 12 to 14.5) with nearly the same words, so it gets no turn. system-7 is
    // only fillers and vanishes under each of the four languages.
    const MeetingTranscriptSegment segments[] = {
        preparedSegment("system-0", "speaker-1", "Um, so we we should ship the the release... on Thursday.", 0, 4),
        preparedSegment("system-1", "speaker-1", "", 4.5, 5),
        preparedSegment("system-2", "speaker-1", " \t\n ", 5.5, 6),
        preparedSegment("system-3", "speaker-1", "I think, uh, I think we need need need more more time time.", 7, 11),
        preparedSegment("microphone-0", "you", "Let’s review the pricing numbers.", 12.2, 14),
        preparedSegment("system-4", "speaker-2", "let's review the PRICING numbers, okay?", 12, 14.5),
        preparedSegment("microphone-1", "you", "UM is an acronym; hmm... okay? Ummm, right!", 20, 23),
        preparedSegment("microphone-2", "you", "Zoë’s café — naïve résumé, ÉCOLE, Straße! Ärger über Öl.", 23.5, 27),
        preparedSegment("microphone-3", "you", "cafe\u0301 ｆｕｌｌ－ｗｉｄｔｈ ＡＢ１ q3budget 2024 2024 'quoted' x y", 27.5, 31),
        preparedSegment("system-5", "speaker-2", "我们明天讨论预算。那个，那个，预算很重要。", 40, 44),
        preparedSegment("system-6", "speaker-2", "회의 언제 했나요? 음, 네 네.", 44.5, 47),
        preparedSegment("system-7", nullptr, "Uh. Hmm.", 60, 61),
        preparedSegment("system-8", nullptr, "👍🏽 great work, İstanbul ıı team. Go go go!", 70, 73),
        preparedSegment("microphone-4", "you", "The budget, the budget, stays flat... Really really flat.", 80, 84),
        preparedSegment("microphone-5", "you", "えーと、会議の決定は、決定は明日です。", 84.5, 88),
    };
    for (const MeetingTranscriptSegment& segment : segments)
        record.transcript.append(segment);

    MeetingSummary summary;
    // o2 also cites an id that no segment has: its passage keeps "missing" in the list and takes
    // its start, 23.5, from microphone-2.
    summary.overview = {{u"o1"_qs, u"Prices rise by 10 % — «finally»."_qs, {u"system-0"_qs}},
                        {u"o2"_qs, u"Café-Umbau: Zoë übernimmt."_qs, {u"microphone-2"_qs, u"missing"_qs}}};
    summary.decisions = {{u"d1"_qs, u"Ship the release on Thursday"_qs, {u"system-0"_qs}}};
    // a2 alone has its last flag set and yields no passage; the true further forward in a3 does
    // not drop that item. a1 gives its owner as text, while a3 gives only speaker-2, which
    // resolves to 田中.
    summary.actionItems = {
        {u"a1"_qs, u"Send the pricing memo"_qs, u"Zoë"_qs, u"Friday"_qs, {u"microphone-0"_qs}, false, std::nullopt,
         std::nullopt, false},
        {u"a2"_qs, u"Dropped idea"_qs, std::nullopt, std::nullopt, {}, false, std::nullopt, std::nullopt, true},
        {u"a3"_qs, u"Review 田中's numbers"_qs, std::nullopt, std::nullopt, {u"system-4"_qs}, true, std::nullopt,
         u"speaker-2"_qs, false},
    };
    summary.sections = {{u"s1"_qs, u"Budget"_qs, {{u"p1"_qs, u"Budget stays flat; hiring waits."_qs, {}}}}};
    record.summary = summary;
    return record;
}

// A passage on one line: "<kind>:<item> | <speaker> | <start or -> | <segment ids> | <text>[ | owner <owner>]".
QString passageLine(const MeetingQuestionPassage& p)
{
    // section(':', 1) drops what stands before the first colon and keeps the rest, such as
    // note:o1. A start of zero prints as "0" and so stays distinct from a missing one, "-".
    QStringList fields{p.id.section(u':', 1), p.speaker, p.start ? QString::number(*p.start) : u"-"_qs,
                       p.segmentIDs.join(u','), p.text};
    if (p.owner)
        fields.append(u"owner "_qs + *p.owner);
    return fields.join(u" | "_qs);
}

struct PinnedPassage {
    const char* passage; // as passageLine() writes it
    const char* terms;   // joined with spaces
};

// The two meetings of the ranking cases: the varied one, and a copy under another id and title.
QList<MeetingRecord> variedMeetings()
{
    // Notes, speakers and transcript are equal in both meetings, so only id, title and startedAt
    // can decide between twins such as 1:decision:d1 and 2:decision:d1.
    MeetingRecord second = variedMeeting();
    second.id = QUuid::fromString(u"2A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D");
    second.event.title = u"Hiring sync"_qs;
    second.startedAt = ReferenceDate{800090000};
    return {variedMeeting(), second};
}

// "<1 or 2 for the meeting>:<kind>:<item>" for each passage.
QStringList rankedIDs(const QList<MeetingQuestionPassage>& passages, const QList<MeetingRecord>& records)
{
    QStringList out;
    for (const MeetingQuestionPassage& p : passages) {
        // A passage whose meetingID matches no record gets the end iterator, which with two
        // records prints as 3 and so fails against the expected ids.
        const auto meeting = std::find_if(records.cbegin(), records.cend(),
                                          [&](const MeetingRecord& r) { return r.id == p.meetingID; });
        out.append(QString::number(meeting - records.cbegin() + 1) + u':' + p.id.section(u':', 1));
    }
    return out;
}

} // namespace

// Passages with their texts, cited segments, starts and terms, pinned for a varied meeting
// under four languages' rules (English, Turkish casing and lists, Japanese clause clean-up,
// the fallback set).
TEST(MeetingPreparedRecord, PassagesAndTermsOfAVariedMeeting)
{
    // Terms come from title, attendees, speaker names and categories in that order, with repeats
    // kept: zoe appears three times. Letters are folded, so "Straße-Planung" gives strasse and
    // planung, and the speaker name "You" adds nothing. The four cases share this list, so it must
    // not vary with the language.
    const char* const meetingTerms =
        "cafe roadmap q3 zoe review zoe muller example com ilker sahin zoe muller 田中 product strasse planung";
    // Notes run in the order overview, section points, decisions, action items. The label's words
    // join the terms, so o1 ends in notes and a1 in action item zoe. a1 starts at 12.2, the time
    // of microphone-0, although that segment has no turn, so the start cannot come from the
    // finished turns.
    const PinnedPassage notes[] = {
        {"note:o1 | Notes | 0 | system-0 | Prices rise by 10 % — «finally».",
         "prices rise 10 finally notes"},
        {"note:o2 | Notes | 23.5 | microphone-2,missing | Café-Umbau: Zoë übernimmt.",
         "cafe umbau zoe ubernimmt notes"},
        {"note:p1 | Notes | - |  | Budget stays flat; hiring waits.",
         "budget stays flat hiring waits notes"},
        {"decision:d1 | Decision | 0 | system-0 | Ship the release on Thursday",
         "ship release thursday decision"},
        {"action:a1 | Action item · Zoë | 12.2 | microphone-0 | Send the pricing memo (Friday) | owner Zoë",
         "send pricing memo friday action item zoe"},
        {"action:a3 | Action item · 田中 | 12 | system-4 | Review 田中's numbers | owner 田中",
         "review 田中 's numbers action item 田中"},
    };
    struct Case {
        // Turkish is the only case that drops "ıı" as a filler. Japanese is the only one that
        // removes えーと and merges 決定は、決定は into one.
        const char* language;
        // Chinese and Japanese terms are overlapping pairs: 预算很重要 gives 预算, 算很, 很重 and 重要. Korean
        // stays in words. Common words leave the terms but not the text: "So we should ship"
        // contributes only ship.
        std::vector<PinnedPassage> turns;
    };
    // Compare the first turn across the cases. English drops "Um" and reduces "we we" and "the
    // the" to one word; the others keep them. English and Japanese cut "need need need" to one,
    // while Turkish and the fallback keep all three. The doubled "more more" and "time time"
    // survive in all four.
    const Case cases[] = {
        {"en",
         {
          {"transcript:system-0 | Zoë Müller | 0 | system-0,system-1,system-2,system-3 | So we should ship the release... on Thursday. I think we need more more time time.",
           "ship release thursday think need more more time time zoe muller"},
          {"transcript:system-4 | 田中 | 12 | system-4 | let's review the PRICING numbers, okay?",
           "let's review pricing numbers okay 田中"},
          {"transcript:microphone-1 | You | 20 | microphone-1,microphone-2,microphone-3 | UM is an acronym... okay? Right! Zoë’s café — naïve résumé, ÉCOLE, Straße! Ärger über Öl. cafe\u0301 ｆｕｌｌ－ｗｉｄｔｈ ＡＢ１ q3budget 2024 2024 'quoted' x y",
           "um acronym okay right zoe's cafe naive resume ecole strasse arger uber ol cafe full width ab1 q3budget 2024 2024 quoted"},
          {"transcript:system-5 | 田中 | 40 | system-5,system-6 | 我们明天讨论预算。那个，那个，预算很重要。 회의 언제 했나요? 음, 네 네.",
           "们明 明天 天讨 讨论 论预 预算 预算 算很 很重 重要 회의 했나 음 네 네 田中"},
          {"transcript:system-8 | Speaker | 70 | system-8 | 👍\U0001F3FD great work, İstanbul ıı team. Go!",
           "great work istanbul ıı team go speaker"},
          {"transcript:microphone-4 | You | 80 | microphone-4,microphone-5 | The budget, stays flat... Really really flat. えーと、会議の決定は、決定は明日です。",
           "budget stays flat really really flat えー ーと 会議 議の の決 決定 定は 決定 定は は明 明日 日て てす"},
         }},
        {"tr",
         {
          {"transcript:system-0 | Zoë Müller | 0 | system-0,system-1,system-2,system-3 | Um, so we we should ship the the release... on Thursday. I think we need need need more more time time.",
           "um ship release thursday think need need need more more time time zoe muller"},
          {"transcript:system-4 | 田中 | 12 | system-4 | let's review the PRICING numbers, okay?",
           "let's review pricing numbers okay 田中"},
          {"transcript:microphone-1 | You | 20 | microphone-1,microphone-2,microphone-3 | UM is an acronym... okay? Ummm, right! Zoë’s café — naïve résumé, ÉCOLE, Straße! Ärger über Öl. cafe\u0301 ｆｕｌｌ－ｗｉｄｔｈ ＡＢ１ q3budget 2024 2024 'quoted' x y",
           "um acronym okay ummm right zoe's cafe naive resume ecole strasse arger uber ol cafe full width ab1 q3budget 2024 2024 quoted"},
          {"transcript:system-5 | 田中 | 40 | system-5,system-6 | 我们明天讨论预算。那个，那个，预算很重要。 회의 언제 했나요? 음, 네 네.",
           "们明 明天 天讨 讨论 论预 预算 预算 算很 很重 重要 회의 했나 음 네 네 田中"},
          {"transcript:system-8 | Speaker | 70 | system-8 | 👍\U0001F3FD great work, İstanbul team. Go go go!",
           "great work istanbul team go go go speaker"},
          {"transcript:microphone-4 | You | 80 | microphone-4,microphone-5 | The budget, stays flat... Really really flat. えーと、会議の決定は、決定は明日です。",
           "budget stays flat really really flat えー ーと 会議 議の の決 決定 定は 決定 定は は明 明日 日て てす"},
         }},
        {"ja",
         {
          {"transcript:system-0 | Zoë Müller | 0 | system-0,system-1,system-2,system-3 | Um, so we we should ship the the release... on Thursday. I think we need more more time time.",
           "um ship release thursday think need more more time time zoe muller"},
          {"transcript:system-4 | 田中 | 12 | system-4 | let's review the PRICING numbers, okay?",
           "let's review pricing numbers okay 田中"},
          {"transcript:microphone-1 | You | 20 | microphone-1,microphone-2,microphone-3 | UM is an acronym... okay? Ummm, right! Zoë’s café — naïve résumé, ÉCOLE, Straße! Ärger über Öl. cafe\u0301 ｆｕｌｌ－ｗｉｄｔｈ ＡＢ１ q3budget 2024 2024 'quoted' x y",
           "um acronym okay ummm right zoe's cafe naive resume ecole strasse arger uber ol cafe full width ab1 q3budget 2024 2024 quoted"},
          {"transcript:system-5 | 田中 | 40 | system-5,system-6 | 我们明天讨论预算。那个，预算很重要。 회의 언제 했나요? 음, 네 네.",
           "们明 明天 天讨 讨论 论预 预算 预算 算很 很重 重要 회의 했나 음 네 네 田中"},
          {"transcript:system-8 | Speaker | 70 | system-8 | 👍\U0001F3FD great work, İstanbul ıı team. Go!",
           "great work istanbul ıı team go speaker"},
          {"transcript:microphone-4 | You | 80 | microphone-4,microphone-5 | The budget, stays flat... Really really flat. 会議の決定は明日です。",
           "budget stays flat really really flat 会議 議の の決 決定 定は は明 明日 日て てす"},
         }},
        {"",
         {
          {"transcript:system-0 | Zoë Müller | 0 | system-0,system-1,system-2,system-3 | Um, so we we should ship the the release... on Thursday. I think we need need need more more time time.",
           "um ship release thursday think need need need more more time time zoe muller"},
          {"transcript:system-4 | 田中 | 12 | system-4 | let's review the PRICING numbers, okay?",
           "let's review pricing numbers okay 田中"},
          {"transcript:microphone-1 | You | 20 | microphone-1,microphone-2,microphone-3 | UM is an acronym... okay? Ummm, right! Zoë’s café — naïve résumé, ÉCOLE, Straße! Ärger über Öl. cafe\u0301 ｆｕｌｌ－ｗｉｄｔｈ ＡＢ１ q3budget 2024 2024 'quoted' x y",
           "um acronym okay ummm right zoe's cafe naive resume ecole strasse arger uber ol cafe full width ab1 q3budget 2024 2024 quoted"},
          {"transcript:system-5 | 田中 | 40 | system-5,system-6 | 我们明天讨论预算。那个，那个，预算很重要。 회의 언제 했나요? 음, 네 네.",
           "们明 明天 天讨 讨论 论预 预算 预算 算很 很重 重要 회의 했나 음 네 네 田中"},
          {"transcript:system-8 | Speaker | 70 | system-8 | 👍\U0001F3FD great work, İstanbul ıı team. Go go go!",
           "great work istanbul ıı team go go go speaker"},
          {"transcript:microphone-4 | You | 80 | microphone-4,microphone-5 | The budget, stays flat... Really really flat. えーと、会議の決定は、決定は明日です。",
           "budget stays flat really really flat えー ーと 会議 議の の決 決定 定は 決定 定は は明 明日 日て てす"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The guess passed here is the only input that differs between rounds, so a difference
        // between two cases comes from language rules, not from the record.
        test::FakeLanguageIdentifier languages({u(c.language), 90, true});
        const MeetingPreparedRecord prepared = MeetingQuestionRetrieval::prepared(variedMeeting(), languages);
        EXPECT_EQ(prepared.meetingTerms.join(u' '), u(meetingTerms));
        // Order is asserted too: six notes, then six turns, so twelve passages per language.
        std::vector<PinnedPassage> expected(std::begin(notes), std::end(notes));
        expected.insert(expected.end(), c.turns.begin(), c.turns.end());
        // These end the test on a wrong count, since the loop below would index past the end of a
        // shorter list.
        ASSERT_EQ(prepared.passages.size(), qsizetype(expected.size()));
        ASSERT_EQ(prepared.passageTerms.size(), qsizetype(expected.size()));
        // passages and passageTerms are parallel lists: index i has to mean the same passage in
        // both.
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(passageLine(prepared.passages[qsizetype(i)]), u(expected[i].passage));
            EXPECT_EQ(prepared.passageTerms[qsizetype(i)].join(u' '), u(expected[i].terms)) << expected[i].passage;
        }
        // Comparing whole objects also covers what passageLine() leaves out, such as meetingID.
        EXPECT_EQ(MeetingQuestionRetrieval::passages(variedMeeting(), languages), prepared.passages);
    }
}

// The order of the best passages over two meetings, prepared during the call and through the
// cache of prepared meetings.
TEST(MeetingPreparedRecord, RankingOverTwoVariedMeetings)
{
    struct Case {
        const char* question;
        QStringList ids;
    };
    // The first three lists fill the limit of 8. The last question finds microphone-4 in each
    // meeting and stops at two, so results are not padded. Twins have no fixed order: meeting 2
    // leads for the budget question, meeting 1 for the pricing question.
    const Case cases[] = {
        {"What did we decide about the release budget?",
         {u"2:decision:d1"_qs, u"1:decision:d1"_qs, u"2:note:p1"_qs, u"1:note:p1"_qs, u"2:transcript:system-0"_qs, u"1:transcript:system-0"_qs, u"2:transcript:microphone-4"_qs, u"1:transcript:microphone-4"_qs}},
        {"Who reviews the pricing numbers?",
         {u"1:transcript:system-4"_qs, u"2:transcript:system-4"_qs, u"1:action:a3"_qs, u"2:action:a3"_qs, u"1:action:a1"_qs, u"2:action:a1"_qs, u"1:note:o1"_qs, u"1:note:p1"_qs}},
        {"When is the café roadmap review with Zoë?",
         {u"1:note:o2"_qs, u"2:note:o2"_qs, u"1:transcript:system-4"_qs, u"1:action:a3"_qs, u"1:transcript:microphone-1"_qs, u"2:transcript:system-4"_qs, u"1:action:a1"_qs, u"2:action:a3"_qs}},
        {"会議の決定は？",
         {u"2:transcript:microphone-4"_qs, u"1:transcript:microphone-4"_qs}},
    };
    const QList<MeetingRecord> records = variedMeetings();
    const auto languages = std::make_shared<const test::FakeLanguageIdentifier>(LanguageGuess{u"en"_qs, 90, true});
    // Lives across the questions, so from the second one on it is handed records it has already
    // seen, and the ranking must still come out the same.
    MeetingPassageCache cache(languages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // This route prepares the records inside the call and needs the identifier; the next one
        // receives prepared records and does not. Both must give the same ids in the same order.
        EXPECT_EQ(rankedIDs(MeetingQuestionRetrieval::passages(u(c.question), records, 8, *languages), records), c.ids);
        EXPECT_EQ(rankedIDs(MeetingQuestionRetrieval::passages(u(c.question), cache.prepared(records), 8), records),
                  c.ids);
    }
}
