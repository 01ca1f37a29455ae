#include "Meetings/Repository/MeetingTimeline.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Span = MeetingTimeline::Span;
using Mark = MeetingTimeline::Mark;
using TimelineMarkKind = MeetingTimeline::MarkKind;

MeetingTranscriptSegment timelineSegment(const QString& id, std::optional<QString> speaker, double start, double end)
{
    return {id, std::move(speaker), QStringLiteral("words"), start, end, MeetingAudioTrack::system};
}

MeetingInsight timelinePoint(const QString& id, QStringList segments) { return {id, id, std::move(segments)}; }

const QString speakerA = QStringLiteral("speaker-1");
const QString speakerB = QStringLiteral("speaker-2");

} // namespace

TEST(MeetingTimeline, MergesSpeakerRunsAcrossGapsShorterThanTwoSeconds)
{
    const struct {
        const char* name;
        QList<MeetingTranscriptSegment> transcript;
        QList<Span> spans;
    } cases[] = {
        {"gaps of 1.9 s merge, 2 s does not",
         {timelineSegment("s0", speakerA, 0, 5), timelineSegment("s1", speakerA, 6.9, 9), timelineSegment("s2", speakerA, 11, 12)},
         {{speakerA, 0, 9}, {speakerA, 11, 12}}},
        {"another speaker in between splits even when overlapping",
         {timelineSegment("s0", speakerA, 0, 5), timelineSegment("s1", speakerB, 3, 4), timelineSegment("s2", speakerA, 5.5, 8)},
         {{speakerA, 0, 5}, {speakerB, 3, 4}, {speakerA, 5.5, 8}}},
        {"sorted by start; overlaps merge and keep the later end; empty segments skipped",
         {timelineSegment("s0", speakerA, 4, 6), timelineSegment("s1", speakerA, 0, 10), timelineSegment("s2", std::nullopt, 20, 20),
          timelineSegment("s3", std::nullopt, 30, 31), timelineSegment("s4", std::nullopt, 32, 33)},
         {{speakerA, 0, 10}, {std::nullopt, 30, 33}}},
    };
    for (const auto& c : cases) {
        MeetingRecord record;
        record.transcript = c.transcript;
        EXPECT_EQ(meetingTimeline(record).spans, c.spans) << c.name;
    }
}

TEST(MeetingTimeline, SharesAndDurationFollowTheSpokenSegments)
{
    MeetingRecord record;
    record.duration = 10;
    record.transcript = {timelineSegment("s0", speakerB, 0, 30), timelineSegment("s1", QStringLiteral("speaker-10"), 30, 40),
                         timelineSegment("s2", speakerA, 40, 50), timelineSegment("s3", std::nullopt, 50, 60),
                         timelineSegment("s4", QStringLiteral("you"), 60, 60)};
    const MeetingTimeline timeline = meetingTimeline(record);
    EXPECT_EQ(timeline.duration, 60);
    const QList<MeetingTimeline::Share> shares{{speakerB, 30, 0.6},
                                               {QStringLiteral("speaker-1"), 10, 0.2},
                                               {QStringLiteral("speaker-10"), 10, 0.2},
                                               {QStringLiteral("you"), 0, 0}};
    EXPECT_EQ(timeline.shares, shares);

    record.transcript = {timelineSegment("s0", std::nullopt, 0, 5), timelineSegment("s1", speakerA, 7, 7)};
    EXPECT_EQ(meetingTimeline(record).shares, (QList<MeetingTimeline::Share>{{speakerA, 0, 0}}));
    record.transcript.clear();
    EXPECT_EQ(meetingTimeline(record).duration, 10);
    EXPECT_TRUE(meetingTimeline(record).shares.isEmpty());
}

TEST(MeetingTimeline, PlacesMarksAndChaptersAtTheirSources)
{
    MeetingRecord record;
    record.duration = 200;
    record.transcript = {timelineSegment("s0", speakerA, 10, 20),  timelineSegment("s1", speakerB, 60, 70),  timelineSegment("s2", speakerA, 65, 100),
                         timelineSegment("s3", speakerB, 120, 150), timelineSegment("s4", speakerA, 150, 150), timelineSegment("s5", speakerB, 300, 310)};
    const MeetingBookmark bookmark{QUuid::fromString(QStringLiteral("{0a0b0c0d-0000-4000-8000-00000000000f}")), 60};
    record.bookmarks = {bookmark};
    MeetingSummary summary;
    summary.decisions = {timelinePoint("d-unplaced", {"missing"}), timelinePoint("d1", {"s1"})};
    MeetingActionItem done;
    done.id = QStringLiteral("a1");
    done.text = QStringLiteral("Send deck");
    done.segmentIDs = {"s2", "s0"};
    MeetingActionItem dismissed = done;
    dismissed.id = QStringLiteral("a2");
    dismissed.isDismissed = true;
    summary.actionItems = {done, dismissed};
    summary.sections = {
        {QStringLiteral("late"), QStringLiteral("Late topic"), {timelinePoint("p1", {"s3"})}},
        {QStringLiteral("unplaced"), QStringLiteral("Nowhere"), {timelinePoint("p2", {"gone"})}},
        {QStringLiteral("early"), QStringLiteral("Early topic"), {timelinePoint("p3", {"s1", "s2"})}},
        {QStringLiteral("moments"), QStringLiteral("Marked moments"), {timelinePoint("p4", {"s1"}), timelinePoint("p5", {"s2"})}},
    };
    record.summary = summary;

    const MeetingTimeline timeline = meetingTimeline(record);
    EXPECT_EQ(timeline.duration, 310);
    // Equal times keep decisions before action items before bookmarks.
    EXPECT_EQ(timeline.marks, (QList<Mark>{{QStringLiteral("a1"), TimelineMarkKind::action, 10, QStringLiteral("Send deck")},
                                           {QStringLiteral("d1"), TimelineMarkKind::decision, 60, QStringLiteral("d1")},
                                           {QStringLiteral("0A0B0C0D-0000-4000-8000-00000000000F"), TimelineMarkKind::bookmark, 60,
                                            QString()}}));

    // Both marked-moment points lie within 30 s of the bookmark at 60 s, so that section is no chapter.
    ASSERT_TRUE(isMarkedMomentsSection(record, summary.sections[3]));
    const QList<MeetingTimeline::Chapter> chapters{
        {QStringLiteral("early"), 1, QStringLiteral("Early topic"), 0, 120, {speakerA, speakerB}},
        {QStringLiteral("late"), 2, QStringLiteral("Late topic"), 120, 310, {speakerB, speakerA}},
    };
    EXPECT_EQ(timeline.chapters, chapters);
    EXPECT_EQ(timeline.chapter(-5)->sectionID, QStringLiteral("early"));
    EXPECT_EQ(timeline.chapter(119.9)->sectionID, QStringLiteral("early"));
    EXPECT_EQ(timeline.chapter(120)->sectionID, QStringLiteral("late"));
    EXPECT_EQ(timeline.chapter(1e6)->sectionID, QStringLiteral("late"));
    EXPECT_EQ(MeetingTimeline{}.chapter(0), std::nullopt);
    EXPECT_EQ(meetingSourceTime(record, {}), std::nullopt);

    // One point 31 s from every bookmark makes the last section an ordinary chapter; it
    // starts at 60 s like "early" and comes after it, in section order.
    record.bookmarks = {MeetingBookmark{bookmark.id, 96}, MeetingBookmark{bookmark.id, 29}};
    EXPECT_FALSE(isMarkedMomentsSection(record, summary.sections[3]));
    const MeetingTimeline withMoments = meetingTimeline(record);
    ASSERT_EQ(withMoments.chapters.size(), 3);
    EXPECT_EQ(withMoments.chapters[0].end, 60);
    EXPECT_EQ(withMoments.chapters[1],
              (MeetingTimeline::Chapter{QStringLiteral("moments"), 2, QStringLiteral("Marked moments"), 60, 120, {speakerA, speakerB}}));
}
