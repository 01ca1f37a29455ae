/*
 * Checks how raw transcript segments become the numbered lines that notes are written from.
 * lines() orders the segments by start, leaves out fillers and microphone echo, joins neighbouring
 * segments of one speaker and starts a new line when the token budget is full; split() cuts long
 * text to fit first. The remaining tests cover what is put around those lines: speaker labels, the
 * prompt form, the header, and bookmarks, which are matched to lines by time. Expected values
 * depend on exact byte, token and second limits, so a changed limit shows up here.
 */
#include "Meetings/Notes/MeetingNotesHeader.h"
#include "Meetings/Notes/MeetingNotesLines.h"
#include "Meetings/Notes/MeetingNotesMarkedLines.h"

#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/Meetings/Transcript/SpeakerIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

using Track = MeetingAudioTrack;

// Track and text have defaults because most cases only vary the speaker and the times.
MeetingTranscriptSegment lineSegment(const char* id, std::optional<QString> speaker, double start, double end,
                                 QString text = u"We should ship the release."_qs, Track track = Track::system)
{
    return {QString::fromLatin1(id), std::move(speaker), std::move(text), start, end, track};
}

// Identifies each line by its first segment, so every line passed in must have at least one part.
QStringList firstSegmentIDs(const QList<Line>& lines)
{
    QStringList ids;
    for (const Line& line : lines)
        ids.append(line.parts.first().segmentID);
    return ids;
}

using korvel::test::s1;
using korvel::test::s2;
using korvel::test::you;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(NotesLines, NumbersTurnsInStartOrder)
{
    // Where order is under test, speakers alternate so that no two segments join: each gives a
    // line of its own, and the first segment IDs show the order directly. "b" and "x" both start
    // at 5 and must stay as given.
    const struct {
        const char* name;
        QList<MeetingTranscriptSegment> transcript;
        QStringList expected;
    } cases[] = {
        {"empty", {}, {}},
        {"only fillers", {lineSegment("a", s1, 0, 1, u"um, uh"_qs)}, {}},
        {"out of order, equal starts keep their order",
         {lineSegment("c", s2, 9, 10), lineSegment("b", s2, 5, 6), lineSegment("x", s1, 5, 6), lineSegment("a", s1, 0, 1)},
         {u"a"_qs, u"b"_qs, u"x"_qs, u"c"_qs}},
        {"alternating tracks end each turn",
         {lineSegment("m1", you, 0, 1, u"Hello there."_qs, Track::microphone), lineSegment("s1", s1, 1, 2, u"Hi."_qs),
          lineSegment("m2", you, 2, 3, u"Ready?"_qs, Track::microphone), lineSegment("s2", s1, 3, 4, u"Yes."_qs)},
         {u"m1"_qs, u"s1"_qs, u"m2"_qs, u"s2"_qs}},
        {"the microphone's echo of the system track is left out",
         {lineSegment("s", s1, 0, 4, u"We should ship the release on Friday after the review."_qs),
          lineSegment("echo", you, 0.3, 4.3, u"We should ship the release on Friday after the review."_qs,
                  Track::microphone)},
         {u"s"_qs}},
    };
    for (const auto& c : cases) {
        const QList<Line> built = lines(c.transcript, {}, u"en_US"_qs, 360);
        EXPECT_EQ(firstSegmentIDs(built), c.expected) << c.name;
        // Numbers run from 1 without gaps, even when segments were dropped on the way.
        for (qsizetype i = 0; i < built.size(); ++i)
            EXPECT_EQ(built[i].number, i + 1) << c.name;
    }
}

TEST(NotesLines, PutsNonFiniteStartsLastInTheirGivenOrder)
{
    // Minus infinity goes last with the others instead of first: a start that isn't finite has no
    // place in time, so those segments only keep their given order among themselves.
    const QList<MeetingTranscriptSegment> segments{
        lineSegment("nan", s1, notANumber, 1), lineSegment("late", s1, 30, 31),  lineSegment("inf", s1, inf, 1),
        lineSegment("early", s1, 2, 3), lineSegment("minus", s1, -inf, 1), lineSegment("nan2", s1, notANumber, 2),
        lineSegment("mid", s1, 10, 11),
    };
    QStringList ids;
    for (const MeetingTranscriptSegment& s : segmentsInStartOrder(segments))
        ids.append(s.id);
    EXPECT_EQ(ids, (QStringList{u"early"_qs, u"mid"_qs, u"late"_qs, u"nan"_qs, u"inf"_qs, u"minus"_qs, u"nan2"_qs}));

    // NaN compares false with everything, so a plain "less than" isn't a valid ordering for a sort
    // and its behaviour would be undefined. A long, mostly descending list with NaN at every
    // seventh place puts that to the test; the exact lines don't matter.
    QList<MeetingTranscriptSegment> many;
    for (int i = 0; i < 200; ++i)
        many.append(lineSegment("x", i % 3 == 0 ? s1 : s2, i % 7 == 0 ? notANumber : double(200 - i), 0));
    const QList<Line> built = lines(many, {}, u"en"_qs, 360);
    EXPECT_FALSE(built.isEmpty());
}

TEST(NotesLines, LineHoldsItsPartsTokensAndTimes)
{
    // "b" is given second but starts first, at 1.5, so its words lead the line.
    const QList<Line> built =
        lines({lineSegment("a", s1, 2, 4, u"We ship Friday."_qs), lineSegment("b", s1, 1.5, 6, u"Anna agrees."_qs)},
              {{u"speaker-1"_qs, u"Anna"_qs}}, u"en_US"_qs, 360);
    ASSERT_EQ(built.size(), 1);
    const Line& line = built.first();
    EXPECT_EQ(line.label, u"Anna"_qs);
    EXPECT_EQ(line.speakerID, s1);
    EXPECT_EQ(line.track, Track::system);
    EXPECT_EQ(line.text, u"Anna agrees. We ship Friday."_qs);
    EXPECT_EQ(line.tokens, (QStringList{u"anna"_qs, u"agrees"_qs, u"we"_qs, u"ship"_qs, u"friday"_qs}));
    // The token ranges follow each other without a gap: "anna agrees" is 0 to 1 and "we ship
    // friday" 2 to 4, with the end excluded. Each part keeps its own start time.
    EXPECT_EQ(line.parts, (QList<Line::Part>{{u"b"_qs, {0, 2}, 1.5}, {u"a"_qs, {2, 5}, 2}}));
    EXPECT_EQ(line.start, 1.5);
    // The line ends at the latest end of its parts, 6 from "b", not at the 4 of the part that
    // comes last.
    EXPECT_EQ(line.end, 6);
    EXPECT_FALSE(line.isMarked);
    EXPECT_EQ(promptText(line), u"[1] Anna: Anna agrees. We ship Friday."_qs);
    // The mark changes only the prompt form, which gains a star; the text stays the same.
    Line marked = line;
    marked.isMarked = true;
    EXPECT_EQ(promptText(marked), u"[1] ★ Anna: Anna agrees. We ship Friday."_qs);
}

TEST(NotesLines, PacksPiecesAgainstTheLineBudget)
{
    // 5000 bytes without white space at 360 tokens: pieces of 1188 bytes, a line each.
    const QList<Line> run = lines({lineSegment("long", s1, 0, 60, QString(5000, u'x'))}, {}, u"en"_qs, 360);
    ASSERT_EQ(run.size(), 5);
    for (qsizetype i = 0; i < run.size(); ++i) {
        // Four full pieces take 4752 bytes, which leaves 248 for the last.
        EXPECT_EQ(run[i].text.size(), i < 4 ? 1188 : 5000 - 4 * 1188);
        EXPECT_EQ(run[i].parts.size(), 1);
        EXPECT_EQ(run[i].parts.first().segmentID, u"long"_qs);
        // Every piece keeps the start of the whole segment; no time is worked out for the middle
        // of it.
        EXPECT_EQ(run[i].start, 0);
    }

    // Each of these estimates 5 tokens: one fits a line of 5, two do not.
    const QString small = u"one two three"_qs;
    // With a budget of 10, two texts of 5 tokens fill the first line exactly and the third opens a
    // new one.
    const QList<Line> packed =
        lines({lineSegment("a", s1, 0, 1, small), lineSegment("b", s1, 1, 2, small), lineSegment("c", s1, 2, 3, small)}, {},
              u"en"_qs, 10);
    ASSERT_EQ(packed.size(), 2);
    EXPECT_EQ(packed[0].parts.size(), 2);
    EXPECT_EQ(packed[1].parts.size(), 1);
    // Packing uses the budget of 5 as it stands. The minimum of 16 that split() applies would have
    // let both texts share a line.
    EXPECT_EQ(lines({lineSegment("a", s1, 0, 1, small), lineSegment("b", s1, 1, 2, small)}, {}, u"en"_qs, 5).size(), 2);
}

TEST(NotesLines, SplitCutsAtTheLastWhiteSpaceWithinTheByteBudget)
{
    // 1186 letters, a space and a "b" make exactly 1188 bytes, which still fits. One more letter
    // forces a cut, and the space then begins the second piece, so joining the pieces gives back
    // the original text.
    const QString fits = QString(1186, u'a') + u" b"_qs;
    EXPECT_EQ(split(fits, 360), QStringList{fits});
    const QString over = QString(1187, u'a') + u" b"_qs;
    EXPECT_EQ(split(over, 360), (QStringList{QString(1187, u'a'), u" b"_qs}));

    // A maximum of 5 tokens splits as 16: 52 bytes.
    const QString words = u"alpha beta gamma delta epsilon zeta eta theta iota kappa"_qs;
    // The words up to "iota" take 50 bytes, and " kappa" would bring them to 56, past the limit of
    // 52.
    EXPECT_EQ(split(words, 5), (QStringList{u"alpha beta gamma delta epsilon zeta eta theta iota"_qs, u" kappa"_qs}));
    EXPECT_EQ(split(words, 16), split(words, 5));

    // A character is never cut: "é" (2 bytes) would pass the 52nd byte.
    const QString accented = QString(51, u'a') + u"é"_qs + u"b"_qs;
    EXPECT_EQ(split(accented, 5), (QStringList{QString(51, u'a'), u"éb"_qs}));
    // A break at the very start of a piece is no break.
    const QString leading = u" "_qs + QString(60, u'c');
    // Cutting at the leading space would give an empty first piece, so the cut falls at the full
    // 52 bytes: the space and 51 letters, with 9 letters left over.
    EXPECT_EQ(split(leading, 5), (QStringList{u" "_qs + QString(51, u'c'), QString(9, u'c')}));
}

TEST(NotesLines, LabelsSpeakers)
{
    // Brackets, colons and stars are removed from names because promptText() uses the same signs
    // around the line number, the mark and the label. "speaker-3" has nothing left after that and
    // falls back to the number in its ID, and the first of the two entries for "speaker-1" wins.
    const QList<MeetingSpeaker> speakers{{u"speaker-1"_qs, u"  [Chair]: ★Ann  "_qs},
                                         {u"speaker-2"_qs, QString(60, u'n')},
                                         {u"speaker-3"_qs, u" [:] "_qs},
                                         {u"you"_qs, u"Alex"_qs},
                                         {u"speaker-1"_qs, u"Second entry"_qs}};
    const struct {
        std::optional<QString> id;
        QString expected;
    } cases[] = {
        {std::nullopt, u"Unassigned"_qs},
        {u"you"_qs, u"You"_qs},
        {u"speaker-1"_qs, u"Chair Ann"_qs},
        {u"speaker-2"_qs, QString(40, u'n')},
        {u"speaker-3"_qs, u"Speaker 3"_qs},
        {u"speaker-7"_qs, u"Speaker 7"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label(c.id, speakers), c.expected) << c.id.value_or(u"none"_qs).toStdString();
}

TEST(NotesLines, BookmarksMarkTheLineTheyBelongTo)
{
    // Line 1 is a long statement from 0 to 10 s; the others are short unless noted.
    const QString longText = u"we should really ship the release this week"_qs;
    // The default "okay" makes a line short; cases that need a long statement pass longText.
    const auto line = [](int number, double start, double end, const QString& text = u"okay"_qs) {
        return textLine(number, text, u"speaker-1"_qs, MeetingAudioTrack::system, start, end);
    };
    const struct {
        const char* name;
        QList<Line> lines;
        QList<double> bookmarks;
        QMap<int, double> expected;
    } cases[] = {
        {"no lines", {}, {5}, {}},
        {"at a line's end", {line(1, 0, 10, longText), line(2, 50, 60, longText)}, {10}, {{1, 10}}},
        {"20 s after the end", {line(1, 0, 10, longText)}, {30}, {{1, 30}}},
        {"20.5 s after the end", {line(1, 0, 10, longText)}, {30.5}, {}},
        {"5 s before the start", {line(1, 100, 110, longText)}, {95}, {{1, 95}}},
        {"5.5 s before the start", {line(1, 100, 110, longText)}, {94.5}, {}},
        {"the pause goes to the line before",
         {line(1, 0, 10, longText), line(2, 33, 40, longText)}, {29}, {{1, 29}}},
        {"a short line after a long statement 10 s before",
         {line(1, 0, 10, longText), line(2, 19, 21)}, {20}, {{1, 20}}},
        {"a short line after a long statement 16 s before",
         {line(1, 0, 10, longText), line(2, 25, 27)}, {26}, {{2, 26}}},
        {"two in one line keep the earlier",
         {line(1, 0, 10, longText)}, {7, 3}, {{1, 3}}},
        {"times that are not finite mark nothing",
         {line(1, 0, 10, longText)}, {std::nan(""), inf, -inf}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markedLines(c.lines, c.bookmarks), c.expected) << c.name;
}

TEST(NotesLines, HeaderNamesTitleAndUpToTwelveInvitees)
{
    // The spaces around the names must be gone from the header, and the thirteenth name is left
    // out.
    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen.append(u" Person %1 "_qs.arg(i));
    QStringList expectedNames;
    for (int i = 1; i <= 12; ++i)
        expectedNames.append(u"Person %1"_qs.arg(i));
    EXPECT_EQ(header(u"Weekly sync"_qs, thirteen),
              u"Meeting title: Weekly sync\nInvited: "_qs + expectedNames.join(u", "_qs) + u'\n');
    // Blank names don't count, and if none remain the whole "Invited" line is missing.
    EXPECT_EQ(header(u"Sync"_qs, {u"  "_qs, u"\n"_qs, QString()}), u"Meeting title: Sync\n"_qs);
    // An empty title still keeps its label. Names are cut to 40 characters, titles to 150.
    EXPECT_EQ(header(QString(), {QString(50, u'z')}),
              u"Meeting title: \nInvited: "_qs + QString(40, u'z') + u'\n');
    EXPECT_EQ(header(QString(160, u't'), {}), u"Meeting title: "_qs + QString(150, u't') + u'\n');
}
