/*
 * Checks the section that gives each bookmarked line a note if the summary doesn't already cite
 * it. markedMoments() skips covered lines, asks the model for one sentence per remaining line and
 * keeps the sentence only if its quote belongs to that line; otherwise quotedMoment() supplies the
 * words as spoken. Cancellation is the one failure that leaves the function as an exception. The
 * scripted model hands out its answers in the order they were added and records each call, so the
 * tests can also check the prompts and that no needless call was made.
 */
#include "Meetings/Notes/MeetingNotesMarkedMoments.h"

#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

const QString kMeetingHeader = u"Meeting title: Sync\n"_qs;

// Lines 1 to 40, each one segment "s-<n>" starting at n × 10 s.
LineMap markedMeeting()
{
    LineMap lines;
    for (int number = 1; number <= 40; ++number)
        lines.insert(number, textLine(number, u"Line %1 says the rollout waits for QA."_qs.arg(number),
                                      u"Ann"_qs, MeetingAudioTrack::system, number * 10.0));
    return lines;
}

MeetingNotesDraft::Item answer(const char* text, const char* quote)
{
    return {QString::fromUtf8(text), {99}, QString::fromUtf8(quote)};
}

// A line of `count` words "w1" … with one token each, in parts starting at the given tokens.
Line wordLine(int count, QList<qsizetype> partStarts, QList<double> partTimes)
{
    QStringList words;
    for (int index = 1; index <= count; ++index)
        words.append(u"w%1"_qs.arg(index));
    Line line = textLine(1, words.join(u' '));
    line.parts.clear();
    for (qsizetype index = 0; index < partStarts.size(); ++index) {
        // Each part runs up to the start of the next, and the last one up to the end of the line.
        // There must be a time for every start.
        const qsizetype end = index + 1 < partStarts.size() ? partStarts[index + 1] : count;
        line.parts.append({u"p%1"_qs.arg(index), {partStarts[index], end}, partTimes[index]});
    }
    return line;
}

} // namespace

TEST(NotesMarkedMoments, CoveredMarksNeedNoSection)
{
    ScriptedNotesModel model;
    const LineMap lines = markedMeeting();
    EXPECT_EQ(markedMoments({}, {}, lines, kMeetingHeader, u"English"_qs, u"en"_qs, model, {}), std::nullopt);

    MeetingSummary summary;
    summary.sections = {{u"S"_qs, u"Rollout"_qs, {{u"P"_qs, u"Point"_qs, {u"s-3"_qs}}}}};
    summary.overview = {{u"O"_qs, u"Bullet"_qs, {u"s-5"_qs}}};
    summary.decisions = {{u"D"_qs, u"Decision"_qs, {u"s-7"_qs}}};
    MeetingActionItem item;
    item.segmentIDs = {u"s-9"_qs};
    summary.actionItems = {item};
    // Line 11 shares one of its two segments with a note.
    LineMap shared = lines;
    // One shared segment is enough to cover a line. The empty token range doesn't matter, as only
    // the ID is compared.
    shared[11].parts.append({u"s-3"_qs, {0, 0}, 0});
    EXPECT_EQ(markedMoments({{3, 30}, {5, 50}, {7, 70}, {9, 90}, {11, 110}, {77, 0}}, summary, shared, kMeetingHeader,
                            u"English"_qs, u"en"_qs, model, {}),
              std::nullopt);
    EXPECT_TRUE(model.calls().isEmpty());
}

TEST(NotesMarkedMoments, OneVerifiedSentencePerUncoveredLine)
{
    LineMap lines = markedMeeting();
    lines[13].isMarked = true;
    ScriptedNotesModel model;
    model.script(MeetingNotesCall::markedMoment, answer("The rollout waits for QA [12].", "rollout waits for QA"));
    model.script(MeetingNotesCall::markedMoment, answer("Line 31 is about QA.", "Line 31 says the rollout waits"));
    const auto section =
        markedMoments({{30, 300}, {12, 120}}, {}, lines, kMeetingHeader, u"German"_qs, u"en_US"_qs, model, {});
    ASSERT_TRUE(section);
    EXPECT_EQ(section->title, u"Marked moments"_qs);
    EXPECT_FALSE(section->id.isEmpty());
    ASSERT_EQ(section->points.size(), 2);
    // The "[12]" that the model wrote into its sentence is removed.
    EXPECT_EQ(section->points[0].text, u"The rollout waits for QA."_qs);
    EXPECT_EQ(section->points[0].segmentIDs, QStringList{u"s-12"_qs});
    // The quote of line 30's answer comes from line 31: the line is quoted instead.
    EXPECT_EQ(section->points[1].text, u"\u201cLine 30 says the rollout waits for QA.\u201d"_qs);
    EXPECT_EQ(section->points[1].segmentIDs, QStringList{u"s-30"_qs});

    const auto calls = model.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].instructions.contains(u"Write one short sentence in German about"_qs));
    // The excerpt is the marked line with one neighbour on each side.
    EXPECT_EQ(calls[0].prompt, kMeetingHeader + u"Transcript excerpt:\n[11] Ann: Line 11 says the rollout waits for QA.\n"
                                        "[12] Ann: Line 12 says the rollout waits for QA.\n"
                                        "[13] ★ Ann: Line 13 says the rollout waits for QA."_qs);
    EXPECT_TRUE(calls[1].prompt.contains(u"[29] "_qs));
}

TEST(NotesMarkedMoments, FailuresQuoteTheLineAndCancellationPassesThrough)
{
    const LineMap lines = markedMeeting();
    ScriptedNotesModel model;
    // An unreadable answer costs only the model's sentence: the line still gets its point.
    model.script(MeetingNotesCall::markedMoment, MeetingNotesError::decodingFailure);
    const auto section = markedMoments({{1, 10}}, {}, lines, kMeetingHeader, u"English"_qs, u"en"_qs, model, {});
    ASSERT_TRUE(section);
    EXPECT_EQ(section->points.size(), 1);
    EXPECT_EQ(model.calls()[0].prompt, kMeetingHeader + u"Transcript excerpt:\n[1] Ann: Line 1 says the rollout waits for QA.\n"
                                                "[2] Ann: Line 2 says the rollout waits for QA."_qs);

    ScriptedNotesModel cancelled;
    // The first line succeeds before the second is cancelled. The finished point is given up too,
    // since the exception replaces the whole section.
    cancelled.script(MeetingNotesCall::markedMoment, answer("Fine.", "Line 1 says the rollout"));
    cancelled.script(MeetingNotesCall::markedMoment, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(markedMoments({{1, 10}, {2, 20}}, {}, lines, kMeetingHeader, u"English"_qs, u"en"_qs, cancelled, {}),
                 Cancelled);

    CancellationSource source;
    // With a token that is already cancelled, the check comes before the first model call.
    source.cancel();
    ScriptedNotesModel unused;
    EXPECT_THROW(markedMoments({{1, 10}}, {}, lines, kMeetingHeader, u"English"_qs, u"en"_qs, unused, source.token()),
                 Cancelled);
    EXPECT_TRUE(unused.calls().isEmpty());
}

TEST(NotesMarkedMoments, QuotedMomentWindows)
{
    // These are the same words that wordLine() builds, so the word at index 50 is "w51" and slices
    // of this list give the expected quotes.
    QStringList words;
    for (int index = 1; index <= 100; ++index)
        words.append(u"w%1"_qs.arg(index));

    const Line hundred = wordLine(100, {0, 50, 90}, {0, 30, 60});
    // At 45 s the part that started at 30 s is being spoken, so the quote starts at its first
    // word, "w51", and stops after 30 words at "w80". Text is left out on both sides, hence an
    // ellipsis at each end.
    const MeetingInsight middle = quotedMoment(hundred, 45, u"en"_qs);
    EXPECT_EQ(middle.text, u"\u201c…"_qs + words.mid(50, 30).join(u' ') + u"…\u201d"_qs);
    EXPECT_EQ(middle.segmentIDs, (QStringList{u"p1"_qs, u"p2"_qs}));
    // The last part has only ten words, "w91" to "w100". The quote reaches the end of the line, so
    // no ellipsis follows it.
    EXPECT_EQ(quotedMoment(hundred, 90, u"en"_qs).text, u"\u201c…"_qs + words.mid(90).join(u' ') + u"\u201d"_qs);
    EXPECT_EQ(quotedMoment(hundred, 90, u"en"_qs).segmentIDs, QStringList{u"p2"_qs});

    const Line twenty = wordLine(20, {0, 10}, {5, 8});
    // A time before the first part chooses the first part.
    const MeetingInsight early = quotedMoment(twenty, 1, u"en"_qs);
    // All twenty words fit into the window, so there is no ellipsis and both parts are cited.
    EXPECT_EQ(early.text, u"\u201c"_qs + words.mid(0, 20).join(u' ') + u"\u201d"_qs);
    EXPECT_EQ(early.segmentIDs, (QStringList{u"p0"_qs, u"p1"_qs}));
    // The locale chooses the quotation marks: French gets guillemets with spaces inside.
    EXPECT_EQ(quotedMoment(twenty, 1, u"fr_FR"_qs).text, u"« "_qs + words.mid(0, 20).join(u' ') + u" »"_qs);

    Line bare = twenty;
    // Without parts there is no time to go by: the quote starts at the first word and cites no
    // segment.
    bare.parts.clear();
    EXPECT_EQ(quotedMoment(bare, 1, u"en"_qs).segmentIDs, QStringList{});
    EXPECT_EQ(quotedMoment(bare, 1, u"en"_qs).text, early.text);
}
