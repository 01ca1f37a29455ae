/*
 * Checks how a meeting record is turned into question passages, and how the language used to clean
 * its transcript is chosen. Records come from shared fixtures or from plain lists of texts, go
 * through passages() or transcriptLanguage(), and are compared with exact expected values. Most
 * tests pass a fake language identifier that answers with a fixed guess and keeps its call count
 * and last text, so they can check both the result and what was asked. The last test runs the same
 * path with CLD2 on short English and German samples.
 */
#include "Meetings/Questions/MeetingRecordPassages.h"
#include "Platform/LanguageIdentification/Cld2LanguageIdentifier.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Questions/QuestionFixtures.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingQuestionRetrieval;
using PassageKind = MeetingQuestionPassage::Kind;

namespace {

using korvel::test::u;

// Builds a one-second segment on the microphone track with no speaker set. The two strings are
// taken by value and moved into the segment.
MeetingTranscriptSegment passageSegment(QString id, QString text, double start)
{
    return {std::move(id), std::nullopt, std::move(text), start, start + 1, MeetingAudioTrack::microphone};
}

// Gives each text its own segment, in list order, with ids counted from 0 and starts 30 seconds
// apart: the third text becomes "microphone-2", running from 60 to 61.
MeetingRecord recordWithTranscript(const QStringList& texts)
{
    MeetingRecord record = test::emptyMeeting("00000000-0000-4000-8000-000000000001", "Sample", 0);
    for (qsizetype i = 0; i < texts.size(); ++i)
        record.transcript.append(passageSegment(QStringLiteral("microphone-%1").arg(i), texts[i], double(i) * 30));
    return record;
}

} // namespace

TEST(MeetingRecordPassages, IdsOrderLabelsAndStarts)
{
    // The rows below are in the exact order passages() must return: notes, decisions, actions,
    // then transcript turns. A start comes from the cited segments: a3 cites system-3 (60) and
    // system-2 (40) and gets the smaller, 40, while d1 cites an id that no segment has and gets
    // none.
    const MeetingRecord record = test::pricingMeeting();
    test::FakeLanguageIdentifier languages;
    const QList<MeetingQuestionPassage> passages = MeetingQuestionRetrieval::passages(record, languages);

    struct Expected {
        const char* itemID;
        PassageKind kind;
        const char* speaker;
        const char* text;
        std::optional<double> start;
        // An empty {} in this column means nullopt, not an empty string, so a passage without an
        // owner has to report none at all.
        std::optional<QString> owner;
        QStringList segmentIDs;
    };
    const Expected expected[] = {
        // Overview, then section points; the overview point takes the smaller start of the duplicate id.
        {"o1", PassageKind::note, "Notes", "Prices rise.", 5, {}, {u"system-1"_qs}},
        // The filler-only turn gives no passage, but its segment is still cited.
        {"p1", PassageKind::note, "Notes", "Budget flat.", 40, {}, {u"system-2"_qs}},
        {"d1", PassageKind::decision, "Decision", "Raise prices", std::nullopt, {}, {u"nowhere"_qs}},
        // The dismissed a2 is left out; the completed a3 is kept with its speaker as owner.
        {"a1", PassageKind::action, "Action item · Ana", "Send the memo (Friday)", 20, u"Ana"_qs, {u"microphone-1"_qs}},
        {"a3", PassageKind::action, "Action item · Ben", "Check the numbers", 40, u"Ben"_qs, {u"system-3"_qs, u"system-2"_qs}},
        {"a4", PassageKind::action, "Action item", "Book a room", std::nullopt, {}, {}},
        {"system-1", PassageKind::transcript, "Ben", "We raise prices by ten percent. Starting in May.", 13, {},
         {u"system-1"_qs, u"system-1"_qs}},
        {"microphone-1", PassageKind::transcript, "You", "Agreed, Ana sends the memo.", 20, {}, {u"microphone-1"_qs}},
        // An unknown speaker id reads as "Speaker".
        {"system-3", PassageKind::transcript, "Speaker", "The budget stays flat.", 60, {}, {u"system-3"_qs}},
    };
    // The loop indexes both lists by the same i, so a size mismatch has to end the test here.
    ASSERT_EQ(passages.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < passages.size(); ++i) {
        const MeetingQuestionPassage& p = passages[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.itemID);
        EXPECT_EQ(p.id, QString::fromLatin1(test::kPricingMeetingID) + u':' + rawValue(e.kind) + u':' + u(e.itemID));
        EXPECT_EQ(p.kind, e.kind);
        EXPECT_EQ(p.speaker, u(e.speaker));
        EXPECT_EQ(p.text, u(e.text));
        EXPECT_EQ(p.start, e.start);
        EXPECT_EQ(p.owner, e.owner);
        EXPECT_EQ(p.segmentIDs, e.segmentIDs);
        EXPECT_EQ(p.meetingID, record.id);
        EXPECT_EQ(p.meetingTitle, u"Zephyr sync"_qs);
        EXPECT_EQ(p.date, record.startedAt);
    }
    // The loop builds its expected ids with rawValue() and the fixture's constant, so a change in
    // either would move both sides together. This literal pins the written form of the id.
    EXPECT_EQ(passages[0].id, u"6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C:note:o1"_qs);
}

TEST(MeetingRecordPassages, NotesOnlyOrTranscriptOnly)
{
    // Both halves share this fake, so the check for zero calls has to come before the transcript
    // half runs. It shows that a record without segments never reaches the identifier.
    test::FakeLanguageIdentifier languages;
    MeetingRecord notesOnly = test::pricingMeeting();
    notesOnly.transcript.clear();
    const auto notes = MeetingQuestionRetrieval::passages(notesOnly, languages);
    // Two notes, one decision and the three actions that were not dismissed.
    EXPECT_EQ(notes.size(), 6);
    EXPECT_EQ(languages.calls(), 0);
    // Without the transcript no cited segment is found.
    for (const MeetingQuestionPassage& p : notes)
        EXPECT_EQ(p.start, std::nullopt) << p.id.toStdString();

    MeetingRecord transcriptOnly = test::pricingMeeting();
    transcriptOnly.summary.reset();
    const auto turns = MeetingQuestionRetrieval::passages(transcriptOnly, languages);
    // The three turns match the transcript rows of the full record, so dropping the summary leaves
    // them in place.
    ASSERT_EQ(turns.size(), 3);
    for (const MeetingQuestionPassage& p : turns)
        EXPECT_EQ(p.kind, PassageKind::transcript);
}

TEST(MeetingRecordPassages, TurnsAreCleanedInTheDetectedLanguage)
{
    // German fillers are removed only when the transcript is read as German.
    const MeetingRecord record = recordWithTranscript({u"Ähm, wir verschieben den Start."_qs});
    // Both fakes name German as reliable and differ only in the percentage. 90 is accepted and the
    // filler goes, with the next word capitalised; 50 is too low, so the text stays as it was
    // spoken.
    test::FakeLanguageIdentifier german({u"de"_qs, 90, true});
    test::FakeLanguageIdentifier unsure({u"de"_qs, 50, true});
    EXPECT_EQ(MeetingQuestionRetrieval::passages(record, german).at(0).text, u"Wir verschieben den Start."_qs);
    EXPECT_EQ(MeetingQuestionRetrieval::passages(record, unsure).at(0).text, u"Ähm, wir verschieben den Start."_qs);
}

TEST(TranscriptLanguage, AcceptsOnlyAReliableMajority)
{
    const MeetingRecord record = recordWithTranscript({u"Guten Morgen"_qs});
    struct Case {
        LanguageGuess guess;
        const char* code;
    };
    // The limit of 60 percent is inclusive, as the first two rows show. An unreliable guess is
    // refused even at 100 percent, and an empty code stays empty however good the guess.
    const Case cases[] = {
        {{u"de"_qs, 60, true}, "de"},
        {{u"de"_qs, 59, true}, ""},
        {{u"de"_qs, 100, false}, ""},
        {{QString(), 100, true}, ""},
    };
    for (const Case& c : cases) {
        test::FakeLanguageIdentifier languages(c.guess);
        EXPECT_EQ(transcriptLanguage(record, languages), u(c.code)) << c.guess.percent << c.guess.isReliable;
    }
    // A fresh fake, so that its count covers only this lookup: an empty transcript gives an empty
    // code without asking the identifier.
    test::FakeLanguageIdentifier languages;
    EXPECT_EQ(transcriptLanguage(recordWithTranscript({}), languages), QString());
    EXPECT_EQ(languages.calls(), 0);
}

TEST(TranscriptLanguage, SamplesTheFirstEightySegmentsUpToFourThousandCharacters)
{
    QStringList texts;
    for (int i = 0; i < 100; ++i)
        texts.append(QStringLiteral("w%1").arg(i));
    // The joined words are far shorter than 4000 characters, so only the segment limit can cut
    // here: w0 to w79 are sent and w80 onwards are left out.
    test::FakeLanguageIdentifier languages;
    transcriptLanguage(recordWithTranscript(texts), languages);
    EXPECT_EQ(languages.lastText(), texts.first(80).join(u' '));

    // 80 segments of 60 characters, each "é" written with a combining accent (two UTF-16 units):
    // 4000 characters are 65 segments with their spaces (65 × 61) and 35 characters more.
    const QString segment60 = QString(u"e\u0301"_qs).repeated(60);
    // Here all 80 segments are within the segment limit but come to 80 × 60 + 79 = 4879
    // characters, so the character limit cuts. left() counts UTF-16 units: a segment with its
    // space is 60 × 2 + 1 = 121 units, and the last 35 characters take 70. A limit counted in
    // units would stop much earlier.
    transcriptLanguage(recordWithTranscript(QStringList(80, segment60)), languages);
    EXPECT_EQ(languages.lastText(), QStringList(80, segment60).join(u' ').left(65 * 121 + 35 * 2));
}

TEST(TranscriptLanguage, IdentifiesTranscriptsWithCld2)
{
    const Cld2LanguageIdentifier cld2;
    const MeetingRecord german = recordWithTranscript(
        {u"Guten Morgen zusammen, wir besprechen heute das Budget für das nächste Quartal."_qs,
         u"Ich glaube, wir sollten die Veröffentlichung um zwei Wochen verschieben."_qs,
         u"Das Team braucht mehr Zeit für die Tests und die Dokumentation."_qs,
         u"Einverstanden, dann schreibe ich die Zusammenfassung bis Freitag."_qs});
    const MeetingRecord english = recordWithTranscript(
        {u"Good morning everyone, today we are going through the budget for next quarter."_qs,
         u"I think we should push the release back by two weeks."_qs,
         u"The team needs more time for testing and for the documentation."_qs,
         u"Agreed, then I will write up the summary by Friday."_qs});
    // Two short words, and below them an even split between two languages, must both give an empty
    // code rather than a guess.
    const MeetingRecord fewWords = recordWithTranscript({u"Okay"_qs, u"yes"_qs});
    const MeetingRecord mixed = recordWithTranscript(
        {u"Good morning everyone, today we are going through the budget for next quarter."_qs,
         u"I think we should push the release back by two weeks."_qs,
         u"Das Team braucht mehr Zeit für die Tests und die Dokumentation."_qs,
         u"Einverstanden, dann schreibe ich die Zusammenfassung bis Freitag."_qs});
    EXPECT_EQ(transcriptLanguage(german, cld2), u"de"_qs);
    EXPECT_EQ(transcriptLanguage(english, cld2), u"en"_qs);
    EXPECT_EQ(transcriptLanguage(fewWords, cld2), QString());
    EXPECT_EQ(transcriptLanguage(mixed, cld2), QString());
}
