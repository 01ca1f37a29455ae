/*
 * Checks the path of a word correction from finding it to applying it. occurrences finds a term as
 * whole words, replacing rewrites a plain text or a summary, and applying rewrites the segments
 * named by a list of fixes. learnedCandidates proposes fixes from the learned vocabulary, and
 * validated filters proposed ones against the segment texts, the known terms and the title.
 */
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingVocabularyCorrection;

namespace korvel::MeetingVocabularyCorrection {
// Stands in the namespace of Fix so that GoogleTest can find it by argument-dependent lookup.
void PrintTo(const Fix& fix, std::ostream* out)
{
    *out << '{' << fix.segmentID.toStdString() << ", " << fix.heard.toStdString() << ", " << fix.term.toStdString()
         << '}';
}
} // namespace korvel::MeetingVocabularyCorrection

namespace {

MeetingTranscriptSegment vocabularySegment(const char* id, const char* text)
{
    return {QString::fromLatin1(id), u"speaker-1"_qs, QString::fromUtf8(text), 1, 2, MeetingAudioTrack::system};
}

TEST(VocabularyCorrection, FindsWholeWordsIgnoringCase)
{
    struct Case {
        QString term;
        QString text;
        QList<TextRange> expected;
    };
    // Ranges count from 0 and leave out the end: ANN sits at 17, 18 and 19, giving {17, 20}. A
    // match must start and end at word boundaries, so "acme cl" is not found in "acme cloud".
    const Case cases[] = {
        {u"ann"_qs, u"Ann met Anna and ANN."_qs, {{0, 3}, {17, 20}}},
        {u"anna"_qs, u"Hanna"_qs, {}},
        {u"cat"_qs, u"concatenate"_qs, {}},
        {u"Acme Cloud"_qs, u"the acme cloud team"_qs, {{4, 14}}},
        {u"acme cl"_qs, u"the acme cloud team"_qs, {}},
        {u"C++"_qs, u"we write c++ daily"_qs, {}}, // "+" ends no word
        {QString(), u"anything"_qs, {}},
        {u"jon"_qs, u"Jon said jon."_qs, {{0, 3}, {9, 12}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(occurrences(c.term, c.text), c.expected) << c.term.toStdString() << " in " << c.text.toStdString();

    // Case is kept and 3.5 stays one word here, unlike in the folded words from tokens.
    EXPECT_EQ(MeetingVocabularyCorrection::words(u"Hello, world! It's 3.5 km — ok?"_qs),
              (QStringList{u"Hello"_qs, u"world"_qs, u"It's"_qs, u"3.5"_qs, u"km"_qs, u"ok"_qs}));
    EXPECT_TRUE(MeetingVocabularyCorrection::words(u" … "_qs).isEmpty());
}

TEST(VocabularyCorrection, ReplacesInTextsSegmentsAndSummaries)
{
    EXPECT_EQ(replacing(u"jon"_qs, u"John"_qs, u"Jon said jon."_qs), u"John said John."_qs);
    EXPECT_EQ(replacing(u"jon"_qs, u"John"_qs, u"Jonas"_qs), u"Jonas"_qs);

    // The name also stands in "jon's birthday", which the expected summary leaves as it is: of the
    // action item just text and owner are rewritten.
    MeetingActionItem item{u"a1"_qs, u"jon sends the deck"_qs, u"jon"_qs, u"jon's birthday"_qs, {u"system-1"_qs},
                           true, u"R1"_qs, u"speaker-1"_qs, false};
    const MeetingSummary summary{{{u"o1"_qs, u"Jon presented."_qs, {u"system-0"_qs}}},
                                 {{u"d1"_qs, u"Ship with jon."_qs, {}}},
                                 {item},
                                 {{u"n1"_qs, u"Plan for jon"_qs, {{u"p1"_qs, u"Asked jon."_qs, {}}}}},
                                 MeetingNoteTemplate::standup};
    MeetingSummary expected = summary;
    expected.overview[0].text = u"John presented."_qs;
    expected.decisions[0].text = u"Ship with John."_qs;
    expected.actionItems[0].text = u"John sends the deck"_qs;
    expected.actionItems[0].owner = u"John"_qs;
    expected.sections[0].title = u"Plan for John"_qs;
    expected.sections[0].points[0].text = u"Asked John."_qs;
    EXPECT_EQ(replacing(u"jon"_qs, u"John"_qs, summary), expected);

    const QList<MeetingTranscriptSegment> segments{vocabularySegment("s0", "jon and acme"), vocabularySegment("s1", "jon again")};
    // Both fixes for s0 take effect. The one for s9 matches no segment and is skipped, and s1
    // keeps its jon because no fix names that segment.
    const QList<Fix> fixes{{u"s0"_qs, u"acme"_qs, u"Acme"_qs}, {u"s0"_qs, u"jon"_qs, u"John"_qs},
                           {u"s9"_qs, u"again"_qs, u"once"_qs}};
    QList<MeetingTranscriptSegment> applied = segments;
    applied[0].text = u"John and Acme"_qs;
    EXPECT_EQ(applying(fixes, segments), applied);
}

// The same pair is proposed again for each segment that holds it. heard takes the vocabulary's
// spelling, jon, although s0 says Jon. The pair with an empty heard text proposes nothing.
TEST(VocabularyCorrection, ProposesFixesFromTheLearnedVocabulary)
{
    const QList<MeetingTranscriptSegment> segments{vocabularySegment("s0", "Jon joined"), vocabularySegment("s1", "no one"),
                                                   vocabularySegment("s2", "ask jon and Acmee")};
    const MeetingVocabulary vocabulary{{{u"jon"_qs, u"John"_qs}, {u"acmee"_qs, u"Acme"_qs}, {QString(), u"x"_qs}}};
    EXPECT_EQ(learnedCandidates(segments, vocabulary),
              (QList<Fix>{{u"s0"_qs, u"jon"_qs, u"John"_qs},
                          {u"s2"_qs, u"jon"_qs, u"John"_qs},
                          {u"s2"_qs, u"acmee"_qs, u"Acme"_qs}}));
}

TEST(VocabularyCorrection, ValidatesProposedFixes)
{
    const QHash<QString, QString> texts{{u"s0"_qs, u"Jon met Anna Lena at acme."_qs}, {u"s1"_qs, u"jon again"_qs}};
    struct Case {
        const char* name;
        QList<Fix> fixes;
        QStringList terms;
        QString title;
        QList<Fix> expected;
    };
    // A heard text that already holds the term within a longer phrase is dropped, yet acme to Acme
    // passes, as they differ in case alone. Spelling comes from the known terms before the title,
    // and the first match wins: with Acme, acme and ACME on offer, Acme is chosen. Part of a known
    // term is not enough, so John fails against john smith unless the title has it. Duplicates are
    // judged per segment, ignoring case. Jo is refused because s0 has it just inside Jon.
    const Case cases[] = {
        {"heard contains the term", {{u"s0"_qs, u"Anna Lena"_qs, u"Anna"_qs}}, {u"Anna"_qs}, QString(), {}},
        {"term unknown to the meeting", {{u"s0"_qs, u"Jon"_qs, u"John"_qs}}, {u"john smith"_qs},
         u"Weekly sync"_qs, {}},
        {"term spelled as the title has it", {{u"s0"_qs, u" Jon\n"_qs, u"John "_qs}}, {u"john smith"_qs},
         u"Sync with JOHN"_qs, {{u"s0"_qs, u"Jon"_qs, u"JOHN"_qs}}},
        {"term spelled as the known terms have it", {{u"s0"_qs, u"acme"_qs, u"ACME"_qs}},
         {u"Beta"_qs, u"Acme"_qs, u"acme"_qs}, u"ACME sync"_qs, {{u"s0"_qs, u"acme"_qs, u"Acme"_qs}}},
        {"second fix of one heard text in one segment", {{u"s0"_qs, u"jon"_qs, u"John"_qs}, {u"s0"_qs, u"Jon"_qs, u"John"_qs},
                                                         {u"s1"_qs, u"Jon"_qs, u"John"_qs}},
         {u"John"_qs}, QString(), {{u"s0"_qs, u"jon"_qs, u"John"_qs}, {u"s1"_qs, u"Jon"_qs, u"John"_qs}}},
        {"missing segment, empty texts, heard not found",
         {{u"s7"_qs, u"Jon"_qs, u"John"_qs}, {u"s0"_qs, u"  "_qs, u"John"_qs}, {u"s0"_qs, u"Jon"_qs, u" "_qs},
          {u"s0"_qs, u"Jo"_qs, u"John"_qs}},
         {u"John"_qs}, QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validated(c.fixes, texts, c.terms, c.title), c.expected) << c.name;
}

} // namespace
