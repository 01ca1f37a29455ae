/*
 * Checks how microphone segments that repeat speech from the system track are found and dropped.
 * Rows build segments for both tracks and expect a set of ids from echoSegmentIDs, which weighs
 * matching words in order against closeness in time. A second test passes a mixed list to
 * removingEcho and expects the rest back in its old order.
 */
#include "Meetings/Transcript/MeetingTranscriptEcho.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

MeetingTranscriptSegment micSegment(const char* id, const char* text, double start, double end)
{
    // The text is decoded as UTF-8 because rows hold accented letters, curly quotes and an
    // ellipsis; Latin-1 would garble them before they are compared.
    return {QString::fromLatin1(id), u"you"_qs, QString::fromUtf8(text), start, end, MeetingAudioTrack::microphone};
}

MeetingTranscriptSegment sysSegment(const char* id, const char* text, double start, double end)
{
    return {QString::fromLatin1(id), std::nullopt, QString::fromUtf8(text), start, end, MeetingAudioTrack::system};
}

// With ten words each match is worth 10 %, so the rows can sit just on either side of the limit:
// seven matches pass, six do not.
const char* const kTenWords = "One two three four five, six seven eight nine ten.";

TEST(TranscriptEcho, FindsMicrophoneSegmentsThatRepeatSystemSpeech)
{
    struct Case {
        const char* name;
        // The order of the list does not matter. One row puts b before a, and its ten words line
        // up only when the system segments are read by time.
        QList<MeetingTranscriptSegment> segments;
        QSet<QString> expected;
    };
    // For one word the starts are compared: 10.0 is 0.5 s from 9.5 and counts, 10.2 is 0.7 s away
    // and does not. Longer texts need coverage, with the system segment widened by 0.5 s: an end
    // of 15.5 reaches 16 and covers 6 of the 10 s from 10 to 20, while 13.5 reaches 14 and covers
    // 4. Words are gathered up to 1.5 s past the microphone end, so a system start of 21.5 is read
    // and 21.6 is not.
    const Case cases[] = {
        {"microphone only", {micSegment("m", "Yeah.", 10, 10.4)}, {}},
        {"system only", {sysSegment("s", "Yeah.", 10, 10.4)}, {}},
        {"one word aligned within 0.6 s",
         {sysSegment("s", "Yeah, sure.", 9.5, 10.5), micSegment("m", "Yeah.", 10.0, 10.4)}, {u"m"_qs}},
        {"one word 0.7 s off has no second test",
         {sysSegment("s", "Yeah, sure.", 9.5, 10.5), micSegment("m", "Yeah.", 10.2, 10.6)}, {}},
        {"folded words match", {sysSegment("s", "CAFÉ’s open", 4, 5), micSegment("m", "café's", 4.1, 4.5)}, {u"m"_qs}},
        {"two words in order, covered", {sysSegment("s", "we will ship it today", 10, 13), micSegment("m", "We ship", 10, 11)},
         {u"m"_qs}},
        {"two words in order, barely covered",
         {sysSegment("s", "we will ship it today", 10, 13), micSegment("m", "We ship", 12, 16)}, {}},
        {"two words out of order", {sysSegment("s", "ship we", 10, 13), micSegment("m", "We ship", 10, 11)}, {}},
        {"seven of ten in order, 60 % covered",
         {sysSegment("s", "one two three four five six seven", 9.5, 15.5), micSegment("m", kTenWords, 10, 20)}, {u"m"_qs}},
        {"six of ten in order",
         {sysSegment("s", "one two three four five six", 9.5, 15.5), micSegment("m", kTenWords, 10, 20)}, {}},
        {"seven of ten, 40 % covered",
         {sysSegment("s", "one two three four five six seven", 9.5, 13.5), micSegment("m", kTenWords, 10, 20)}, {}},
        {"words just inside the margin count, in time order",
         {sysSegment("b", "six seven eight nine ten", 21.5, 23), sysSegment("a", "one two three four five", 9.8, 19.5),
          micSegment("m", kTenWords, 10, 20)},
         {u"m"_qs}},
        {"words beyond the margin are never compared",
         {sysSegment("b", "six seven eight nine ten", 21.6, 23), sysSegment("a", "one two three four five", 9.8, 19.5),
          micSegment("m", kTenWords, 10, 20)},
         {}},
        {"a long early system segment is still found",
         {sysSegment("long", "we talked about the budget for the next quarter", 0, 20), sysSegment("short", "okay", 18, 19),
          micSegment("m", "the budget for the next quarter", 19, 21)},
         {u"m"_qs}},
        {"an instant inside a widened segment is covered",
         {sysSegment("s", "we will ship", 9, 10.2), micSegment("m", "we ship", 10.6, 10.6)}, {u"m"_qs}},
        {"an instant outside is not", {sysSegment("s", "we will ship", 9, 10.2), micSegment("m", "we ship", 10.8, 10.8)}, {}},
        {"no words", {sysSegment("s", "…", 10, 11), micSegment("m", "…", 10, 11)}, {}},
        {"only microphone segments are echoes",
         {sysSegment("s1", "Yeah, sure.", 9.5, 10.5), sysSegment("s2", "Yeah.", 10.0, 10.4)}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingTranscriptText::echoSegmentIDs(c.segments), c.expected) << c.name;
}

TEST(TranscriptEcho, RemovingEchoKeepsTheOtherSegmentsInOrder)
{
    const QList<MeetingTranscriptSegment> segments{micSegment("m0", "Hello everyone", 0, 1), sysSegment("s", "Yeah, sure.", 9.5, 10.5),
                                                   micSegment("m1", "Yeah.", 10.0, 10.4), micSegment("m2", "Let's begin", 12, 13)};
    // m1 goes as the echo of s. The extra parentheses keep the preprocessor from splitting the
    // braced list at its commas.
    EXPECT_EQ(MeetingTranscriptText::removingEcho(segments),
              (QList<MeetingTranscriptSegment>{segments[0], segments[1], segments[3]}));

    const QList<MeetingTranscriptSegment> noEcho{segments[0], segments[1], segments[3]};
    EXPECT_EQ(MeetingTranscriptText::removingEcho(noEcho), noEcho);
    EXPECT_TRUE(MeetingTranscriptText::removingEcho({}).isEmpty());
}

} // namespace
