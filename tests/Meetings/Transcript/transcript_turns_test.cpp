/*
 * Checks how transcript segments are gathered into speaker turns and how a turn yields its cleaned
 * text. A turn goes on while speaker and track stay the same, the gap is small and the total
 * length stays within a limit; otherwise the next segment opens a new one. The table compares just
 * segment ids, while the second test looks at the turn's own fields.
 */
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/Meetings/Transcript/SpeakerIDs.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

MeetingTranscriptSegment turnSegment(const char* id, std::optional<QString> speaker, double start, double end,
                                 MeetingAudioTrack track = MeetingAudioTrack::system, QString text = u"text"_qs)
{
    return {QString::fromLatin1(id), std::move(speaker), std::move(text), start, end, track};
}

using korvel::test::s1;
using korvel::test::s2;

TEST(TranscriptTurns, GroupsSegmentsByGapLengthSpeakerAndTrack)
{
    using Track = MeetingAudioTrack;
    struct Case {
        const char* name;
        QList<MeetingTranscriptSegment> segments;
        QList<QStringList> expectedIDs;
    };
    // Segments of 9 s begin every 10 s, so the gaps of 1 s cannot cut and length alone decides: s8
    // ends at 89 and fits, but s9 would end at 99 and opens a new turn at 90.
    QList<MeetingTranscriptSegment> everyTenSeconds;
    for (int i = 0; i < 12; ++i)
        everyTenSeconds.append(turnSegment("x", s1, i * 10.0, i * 10.0 + 9.0));
    for (int i = 0; i < 12; ++i)
        everyTenSeconds[i].id = QStringLiteral("s%1").arg(i);

    // Gaps run from end to start: 3 to 6 is 3 s and joins, 8 to 13 is 5 s and opens. A missing
    // speaker equals another missing one but not a named one.
    const Case cases[] = {
        {"empty", {}, {}},
        {"gap of 3 joins, gap of 5 opens",
         {turnSegment("a", s1, 0, 3), turnSegment("b", s1, 6, 8), turnSegment("c", s1, 13, 14)},
         {{u"a"_qs, u"b"_qs}, {u"c"_qs}}},
        {"gap of exactly 4 joins", {turnSegment("a", s1, 0, 3), turnSegment("b", s1, 7, 8)}, {{u"a"_qs, u"b"_qs}}},
        {"closes before passing 90 s",
         everyTenSeconds,
         {{u"s0"_qs, u"s1"_qs, u"s2"_qs, u"s3"_qs, u"s4"_qs, u"s5"_qs, u"s6"_qs, u"s7"_qs, u"s8"_qs},
          {u"s9"_qs, u"s10"_qs, u"s11"_qs}}},
        {"no speaker shares a turn, other track opens one",
         {turnSegment("a", std::nullopt, 0, 2), turnSegment("b", std::nullopt, 3, 4),
          turnSegment("c", std::nullopt, 5, 6, Track::microphone)},
         {{u"a"_qs, u"b"_qs}, {u"c"_qs}}},
        {"none and a speaker differ", {turnSegment("a", std::nullopt, 0, 2), turnSegment("b", s1, 2, 3)}, {{u"a"_qs}, {u"b"_qs}}},
        {"a returning speaker opens a new turn",
         {turnSegment("a", s1, 0, 2), turnSegment("b", s2, 2, 3), turnSegment("c", s1, 3, 4)},
         {{u"a"_qs}, {u"b"_qs}, {u"c"_qs}}},
    };
    for (const Case& c : cases) {
        const QList<MeetingTranscriptTurn> turns =
            MeetingTranscriptText::turns(c.segments, kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);
        QList<QStringList> ids;
        for (const MeetingTranscriptTurn& turn : turns)
            ids.append(turn.segmentIDs());
        EXPECT_EQ(ids, c.expectedIDs) << c.name;
    }
}

// The second segment lies within the first, so the turn's end stays 10; taking the last segment's
// end would give 6.
TEST(TranscriptTurns, TurnCarriesItsFirstSegmentAndLargestEnd)
{
    const QList<MeetingTranscriptSegment> segments{turnSegment("a", s1, 2, 10), turnSegment("b", s1, 4, 6),
                                                   turnSegment("c", s2, 11, 12)};
    const QList<MeetingTranscriptTurn> turns = MeetingTranscriptText::turns(segments, 4, 90);
    // The lines below index both turns, so a wrong size has to end the test here.
    ASSERT_EQ(turns.size(), 2);
    const MeetingTranscriptTurn expected{u"a"_qs, s1, MeetingAudioTrack::system, {segments[0], segments[1]}, 2, 10};
    EXPECT_EQ(turns[0], expected);
    // Equal turns must hash alike, or lookups in QSet and QHash would miss them.
    EXPECT_EQ(qHash(turns[0]), qHash(expected));
    EXPECT_EQ(turns[1].id, u"c"_qs);
    EXPECT_EQ(turns[1].speakerID, s2);
    EXPECT_EQ(turns[1].start, 11);
    EXPECT_EQ(turns[1].end, 12);
}

// "Um." cleans to nothing and is left out of the joining, so no stray space opens the text.
TEST(TranscriptTurns, CleanedTextDropsSegmentsLeftEmpty)
{
    const MeetingTranscriptTurn turn{
        u"a"_qs,
        s1,
        MeetingAudioTrack::system,
        {turnSegment("a", s1, 0, 1, MeetingAudioTrack::system, u"Um."_qs),
         turnSegment("b", s1, 1, 2, MeetingAudioTrack::system, u"We agreed."_qs),
         turnSegment("c", s1, 2, 3, MeetingAudioTrack::system, u"We we ship."_qs)},
        0,
        3};
    EXPECT_EQ(turn.cleanedText(u"en_US"_qs), u"We agreed. We ship."_qs);
}

} // namespace
