/*
 * Checks how timed words are given to speakers by their overlap with voice spans and then joined
 * into segments. Two builders make the input texts and the expected segments, and a table pairs
 * them with spans, a track and an offset. One loop compares the whole list returned by
 * assignSpeakers, so ids, speakers, text and times are tested together.
 */
#include "Meetings/Transcript/MeetingSpeakerAssignment.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/Meetings/Transcript/SpeakerIDs.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace korvel {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the segment type. A segment without a speaker prints a dash.
void PrintTo(const MeetingTranscriptSegment& s, std::ostream* out)
{
    *out << '{' << s.id.toStdString() << ", " << s.speakerID.value_or(u"-"_qs).toStdString() << ", \""
         << s.text.toStdString() << "\", " << s.start << "–" << s.end << '}';
}
} // namespace korvel

namespace {

using Track = MeetingAudioTrack;

// Words bring their own leading spaces, as in " no", so the text is made by plain joining and then
// trimmed. An empty list gives empty text and times of 0.
MeetingTimedText text(QList<MeetingTimedWord> words)
{
    QString joined;
    for (const MeetingTimedWord& word : words)
        joined += word.text;
    // Braced initializers are evaluated left to right, so start and end are read before the words
    // are moved away.
    return {joined.trimmed(), words.isEmpty() ? 0 : words.first().start, words.isEmpty() ? 0 : words.last().end,
            std::move(words)};
}

MeetingTranscriptSegment assignedSegment(const char* id, std::optional<QString> speaker, QString text, double start,
                                 double end, Track track = Track::system)
{
    return {QString::fromLatin1(id), std::move(speaker), std::move(text), start, end, track};
}

const std::optional<QString> none;
using korvel::test::s1;
using korvel::test::s2;
using korvel::test::you;

TEST(SpeakerAssignment, FilesWordsUnderTheDominantVoiceAndCutsSegments)
{
    // Its row shows that the limit is tested before a word is added: at exactly 350 characters "
    // b" still joins, and after it " c" starts a new segment.
    const QString a350(350, u'a');
    QString accented200; // 200 characters in 400 UTF-16 units
    for (int i = 0; i < 200; ++i)
        accented200 += u"e\u0301"_qs;
    struct Case {
        const char* name;
        QList<MeetingTimedText> texts;
        // Spans may overlap and need not come in time order. In the row with speaker-9 the second
        // text goes back to 6.0, where speaker-1 and speaker-2 both cover the full second, so the
        // tie leaves no speaker. A search that did not step back would miss speaker-2 and pick
        // speaker-1.
        QList<MeetingSpeakerSpan> spans;
        // The microphone track overrides the spans: speaker-1 covers all of "Hi", yet the result
        // is you.
        Track track;
        double offset;
        // White space uses up no id and no time: the segment after it is still system-0 and starts
        // with its own word, at 0.6 and not at 0.
        QList<MeetingTranscriptSegment> expected;
    };
    // In the first row the word overlaps the voices by 0.2 s and 0.3 s, too close to call; in the
    // second by 0.1 s and 0.4 s, enough for speaker-2. Pauses run from word end to word start: 0.4
    // to 1.2 is 0.8 s and cuts, 1.5 to 2.1 is 0.6 s and does not. A segment of exactly 10 s stays
    // whole.
    const Case cases[] = {
        {"runner-up too close: no speaker",
         {text({{u"Yes."_qs, 1.0, 1.5}})}, {{u"speaker-1"_qs, 0.0, 1.2}, {u"speaker-2"_qs, 1.2, 3.0}}, Track::system, 0,
         {assignedSegment("system-0", none, u"Yes."_qs, 1.0, 1.5)}},
        {"clear leader wins",
         {text({{u"Yes."_qs, 1.0, 1.5}})}, {{u"speaker-2"_qs, 1.1, 3.0}, {u"speaker-1"_qs, 0.0, 1.1}}, Track::system, 0,
         {assignedSegment("system-0", s2, u"Yes."_qs, 1.0, 1.5)}},
        {"equal leaders: no speaker",
         {text({{u"Yes."_qs, 1.0, 2.0}})}, {{u"speaker-1"_qs, 0.0, 1.5}, {u"speaker-2"_qs, 1.5, 3.0}}, Track::system, 0,
         {assignedSegment("system-0", none, u"Yes."_qs, 1.0, 2.0)}},
        {"below 45 % of the word: no speaker",
         {text({{u"Yes."_qs, 1.0, 2.0}})}, {{u"speaker-1"_qs, 1.6, 3.0}}, Track::system, 0,
         {assignedSegment("system-0", none, u"Yes."_qs, 1.0, 2.0)}},
        {"microphone words belong to you",
         {text({{u"Hi"_qs, 1.0, 1.5}})}, {{u"speaker-1"_qs, 0.0, 3.0}}, Track::microphone, 0,
         {assignedSegment("microphone-0", you, u"Hi"_qs, 1.0, 1.5, Track::microphone)}},
        {"a speaker change cuts",
         {text({{u"Yes"_qs, 0.0, 0.5}, {u" no"_qs, 0.6, 1.0}})},
         {{u"speaker-1"_qs, 0.0, 0.55}, {u"speaker-2"_qs, 0.55, 2.0}}, Track::system, 0,
         {assignedSegment("system-0", s1, u"Yes"_qs, 0.0, 0.5), assignedSegment("system-1", s2, u"no"_qs, 0.6, 1.0)}},
        {"a pause over 0.7 s cuts",
         {text({{u"Hello"_qs, 0.0, 0.4}, {u" there"_qs, 1.2, 1.5}, {u" you"_qs, 2.1, 2.4}})}, {}, Track::system, 0,
         {assignedSegment("system-0", none, u"Hello"_qs, 0.0, 0.4), assignedSegment("system-1", none, u"there you"_qs, 1.2, 2.4)}},
        {"a word ending over 10 s after the start cuts",
         {text({{u"one"_qs, 0.0, 0.5}, {u" two"_qs, 0.6, 5.0}, {u" three"_qs, 5.1, 10.0}, {u" four"_qs, 10.1, 10.2}})},
         {}, Track::system, 0,
         {assignedSegment("system-0", none, u"one two three"_qs, 0.0, 10.0), assignedSegment("system-1", none, u"four"_qs, 10.1, 10.2)}},
        {"past 350 characters no word is taken",
         {text({{a350, 0.0, 0.1}, {u" b"_qs, 0.2, 0.3}, {u" c"_qs, 0.4, 0.5}})}, {}, Track::system, 0,
         {assignedSegment("system-0", none, a350 + u" b"_qs, 0.0, 0.3), assignedSegment("system-1", none, u"c"_qs, 0.4, 0.5)}},
        {"the 350 limit counts characters, not UTF-16 units",
         {text({{accented200, 0.0, 0.1}, {u" b"_qs, 0.2, 0.3}})}, {}, Track::system, 0,
         {assignedSegment("system-0", none, accented200 + u" b"_qs, 0.0, 0.3)}},
        {"a text without words is one segment",
         {{u"Good morning."_qs, 3.0, 4.0, {}}}, {{u"speaker-1"_qs, 2.0, 5.0}}, Track::system, 0,
         {assignedSegment("system-0", s1, u"Good morning."_qs, 3.0, 4.0)}},
        {"offset moves times to the meeting",
         {text({{u"Hi"_qs, 1.0, 1.4}})}, {}, Track::microphone, 12.5,
         {assignedSegment("microphone-0", you, u"Hi"_qs, 13.5, 13.9, Track::microphone)}},
        {"ids count across texts and never cross them",
         {text({{u"One"_qs, 0.0, 0.3}, {u" two."_qs, 0.4, 0.6}}), text({{u"Three"_qs, 0.7, 0.9}})}, {}, Track::system, 0,
         {assignedSegment("system-0", none, u"One two."_qs, 0.0, 0.6), assignedSegment("system-1", none, u"Three"_qs, 0.7, 0.9)}},
        {"white space alone is not a segment", {text({{u"  "_qs, 0.0, 0.2}})}, {}, Track::system, 0, {}},
        {"white space left open does not carry over a speaker change",
         {text({{u" "_qs, 0.0, 0.2}, {u"Hello"_qs, 0.6, 1.0}})},
         {{u"speaker-1"_qs, 0.0, 0.4}, {u"speaker-2"_qs, 0.4, 2.0}}, Track::system, 0,
         {assignedSegment("system-0", s2, u"Hello"_qs, 0.6, 1.0)}},
        {"white space left open does not carry over a pause",
         {text({{u" "_qs, 0.0, 0.2}, {u"Hello"_qs, 5.0, 5.4}})}, {}, Track::system, 0,
         {assignedSegment("system-0", none, u"Hello"_qs, 5.0, 5.4)}},
        {"a long voice holds the cursor; a later text may go back in time",
         {text({{u"one"_qs, 10.0, 10.5}}), text({{u"two"_qs, 6.0, 7.0}})},
         {{u"speaker-9"_qs, 0.0, 1.0}, {u"speaker-1"_qs, 5.0, 30.0}, {u"speaker-2"_qs, 6.0, 7.0},
          {u"speaker-2"_qs, 12.0, 13.0}},
         Track::system, 0,
         {assignedSegment("system-0", s1, u"one"_qs, 10.0, 10.5), assignedSegment("system-1", none, u"two"_qs, 6.0, 7.0)}},
        {"no texts", {}, {{u"speaker-1"_qs, 0.0, 1.0}}, Track::system, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingSpeakerAssignment::assignSpeakers(c.texts, c.spans, c.track, c.offset), c.expected)
            << c.name;
    }
}

// The count must live inside one call. If it were kept between calls, the second pass would return
// system-1.
TEST(SpeakerAssignment, EachCallCountsIdsFromZero)
{
    const QList<MeetingTimedText> texts{text({{u"Hi"_qs, 0.0, 0.3}})};
    // value(0) yields a default segment for an empty result, so that case fails on the id instead
    // of reading out of range.
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(MeetingSpeakerAssignment::assignSpeakers(texts, {}, Track::system, 0).value(0).id, u"system-0"_qs);
}

} // namespace
