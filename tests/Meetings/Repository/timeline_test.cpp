#include "Meetings/Repository/MeetingTimeline.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Span = MeetingTimeline::Span;
using Mark = MeetingTimeline::Mark;
using Kind = MeetingTimeline::MarkKind;

MeetingTranscriptSegment segment(const QString& id, std::optional<QString> speaker, double start, double end)
{
    return {id, std::move(speaker), QStringLiteral("words"), start, end, MeetingAudioTrack::system};
}

MeetingInsight point(const QString& id, QStringList segments) { return {id, id, std::move(segments)}; }

const QString A = QStringLiteral("speaker-1");
const QString B = QStringLiteral("speaker-2");

} // namespace

TEST(MeetingTimeline, MergesSpeakerRunsAcrossGapsShorterThanTwoSeconds)
{
    const struct {
        const char* name;
        QList<MeetingTranscriptSegment> transcript;
        QList<Span> spans;
    } cases[] = {
        {"gaps of 1.9 s merge, 2 s does not",
         {segment("s0", A, 0, 5), segment("s1", A, 6.9, 9), segment("s2", A, 11, 12)},
         {{A, 0, 9}, {A, 11, 12}}},
        {"another speaker in between splits even when overlapping",
         {segment("s0", A, 0, 5), segment("s1", B, 3, 4), segment("s2", A, 5.5, 8)},
         {{A, 0, 5}, {B, 3, 4}, {A, 5.5, 8}}},
        {"sorted by start; overlaps merge and keep the later end; empty segments skipped",
         {segment("s0", A, 4, 6), segment("s1", A, 0, 10), segment("s2", std::nullopt, 20, 20),
          segment("s3", std::nullopt, 30, 31), segment("s4", std::nullopt, 32, 33)},
         {{A, 0, 10}, {std::nullopt, 30, 33}}},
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
    record.transcript = {segment("s0", B, 0, 30), segment("s1", QStringLiteral("speaker-10"), 30, 40),
                         segment("s2", A, 40, 50), segment("s3", std::nullopt, 50, 60),
                         segment("s4", QStringLiteral("you"), 60, 60)};
    const MeetingTimeline timeline = meetingTimeline(record);
    EXPECT_EQ(timeline.duration, 60);
    const QList<MeetingTimeline::Share> shares{{B, 30, 0.6},
                                               {QStringLiteral("speaker-1"), 10, 0.2},
                                               {QStringLiteral("speaker-10"), 10, 0.2},
                                               {QStringLiteral("you"), 0, 0}};
    EXPECT_EQ(timeline.shares, shares);

    record.transcript = {segment("s0", std::nullopt, 0, 5), segment("s1", A, 7, 7)};
    EXPECT_EQ(meetingTimeline(record).shares, (QList<MeetingTimeline::Share>{{A, 0, 0}}));
    record.transcript.clear();
    EXPECT_EQ(meetingTimeline(record).duration, 10);
    EXPECT_TRUE(meetingTimeline(record).shares.isEmpty());
}

TEST(MeetingTimeline, PlacesMarksAndChaptersAtTheirSources)
{
    MeetingRecord record;
    record.duration = 200;
    record.transcript = {segment("s0", A, 10, 20),  segment("s1", B, 60, 70),  segment("s2", A, 65, 100),
                         segment("s3", B, 120, 150), segment("s4", A, 150, 150), segment("s5", B, 300, 310)};
    const MeetingBookmark bookmark{QUuid::fromString(QStringLiteral("{0a0b0c0d-0000-4000-8000-00000000000f}")), 60};
    record.bookmarks = {bookmark};
    MeetingSummary summary;
    summary.decisions = {point("d-unplaced", {"missing"}), point("d1", {"s1"})};
    MeetingActionItem done;
    done.id = QStringLiteral("a1");
    done.text = QStringLiteral("Send deck");
    done.segmentIDs = {"s2", "s0"};
    MeetingActionItem dismissed = done;
    dismissed.id = QStringLiteral("a2");
    dismissed.isDismissed = true;
    summary.actionItems = {done, dismissed};
    summary.sections = {
        {QStringLiteral("late"), QStringLiteral("Late topic"), {point("p1", {"s3"})}},
        {QStringLiteral("unplaced"), QStringLiteral("Nowhere"), {point("p2", {"gone"})}},
        {QStringLiteral("early"), QStringLiteral("Early topic"), {point("p3", {"s1", "s2"})}},
        {QStringLiteral("moments"), QStringLiteral("Marked moments"), {point("p4", {"s1"}), point("p5", {"s2"})}},
    };
    record.summary = summary;

    const MeetingTimeline timeline = meetingTimeline(record);
    EXPECT_EQ(timeline.duration, 310);
    // Equal times keep decisions before action items before bookmarks.
    EXPECT_EQ(timeline.marks, (QList<Mark>{{QStringLiteral("a1"), Kind::action, 10, QStringLiteral("Send deck")},
                                           {QStringLiteral("d1"), Kind::decision, 60, QStringLiteral("d1")},
                                           {QStringLiteral("0A0B0C0D-0000-4000-8000-00000000000F"), Kind::bookmark, 60,
                                            QString()}}));

    // Both marked-moment points lie within 30 s of the bookmark at 60 s, so that section is no chapter.
    ASSERT_TRUE(isMarkedMomentsSection(record, summary.sections[3]));
    const QList<MeetingTimeline::Chapter> chapters{
        {QStringLiteral("early"), 1, QStringLiteral("Early topic"), 0, 120, {A, B}},
        {QStringLiteral("late"), 2, QStringLiteral("Late topic"), 120, 310, {B, A}},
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
              (MeetingTimeline::Chapter{QStringLiteral("moments"), 2, QStringLiteral("Marked moments"), 60, 120, {A, B}}));
}
