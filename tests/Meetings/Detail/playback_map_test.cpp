/*
 * Pins down the arithmetic, wording and notifications of meeting playback. The first tests call
 * plain functions for the map bar, the playback texts and the topic cards, mostly from tables of
 * inputs and expected results. The later ones attach view models to a fake store, change its
 * playing record, clock, records or active recording, and read the properties back. Where a
 * control is pressed, the test compares the calls the store logged, so the order of presses and
 * the clearing of that log between steps matter.
 */
#include "Meetings/Detail/Playback/MeetingMapGeometry.h"
#include "Meetings/Detail/Playback/MeetingPlaybackModels.h"
#include "Meetings/Detail/Playback/MeetingPlaybackRules.h"
#include "Meetings/Detail/Topics/MeetingTopicChapters.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/PropertyWatch.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <functional>

namespace korvel {
namespace {

using Chapter = MeetingTimeline::Chapter;
using Span = MeetingTimeline::Span;

MeetingTimeline timeline(double duration, QList<Chapter> chapters, QList<Span> spans = {})
{
    MeetingTimeline made;
    made.duration = duration;
    made.chapters = std::move(chapters);
    made.spans = std::move(spans);
    return made;
}

// The title is the id in upper case, so a test can tell which of the two a text was built from:
// "budget" appears as BUDGET.
Chapter chapter(const char* id, double start, double end, QStringList speakers = {}, int number = 1)
{
    return Chapter{QString::fromLatin1(id), number, QString::fromLatin1(id).toUpper(), start, end, speakers};
}

// Bar 100 pt wide over 100 s: one second is one point.
TEST(MeetingMapGeometry, SegmentsAndStripes)
{
    const auto s1 = QStringLiteral("speaker-1");
    const auto s2 = QStringLiteral("speaker-2");
    // A chapter gives up 1.5 pt at each end, except at the bar's own start and end. A boundary at
    // 40 therefore leaves 38.5 and 41.5. Chapter b from 40 to 42 would run from 41.5 to 40.5, so
    // it disappears, and c starts at 43.5. A chapter ending at 50 of 100 is inset to 48.5 although
    // nothing follows it.
    const struct {
        const char* name;
        MeetingTimeline timeline;
        // The stripes in a segment are not cut to its edges: the span from 30 to 50 keeps both
        // ends in each segment it touches. The span from 70 to 70.2 is widened to end at 71.
        QList<MeetingMapSegment> segments;
    } cases[] = {
        {"no chapters: one segment over the whole bar", timeline(100, {}, {{s1, 10, 20}}),
         {{0, 100, {{10, 20, s1}}}}},
        {"chapters meeting at 40 leave a 3 pt gap centred on it",
         timeline(100, {chapter("a", 0, 40), chapter("b", 40, 100)}),
         {{0, 38.5, {}}, {41.5, 100, {}}}},
        {"a chapter shorter than the gap draws nothing",
         timeline(100, {chapter("a", 0, 40), chapter("b", 40, 42), chapter("c", 42, 100)}),
         {{0, 38.5, {}}, {43.5, 100, {}}}},
        {"a span crossing a boundary is in both segments; one under 1 pt is 1 pt wide",
         timeline(100, {chapter("a", 0, 40), chapter("b", 40, 100)}, {{s1, 30, 50}, {std::nullopt, 70, 70.2}}),
         {{0, 38.5, {{30, 50, s1}}}, {41.5, 100, {{30, 50, s1}, {70, 71, std::nullopt}}}}},
        {"a last chapter ending before the length keeps its inset",
         timeline(100, {chapter("a", 0, 50)}, {{s2, 0, 5}}), {{0, 48.5, {{0, 5, s2}}}}},
        {"zero length: nothing divides by zero and nothing is drawn", timeline(0, {}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingMapSegments(c.timeline, 100), c.segments) << c.name;

    // Speakers come once each in order of first appearance, and spans without a speaker count as
    // one entry of their own.
    const auto speakers = meetingMapSpeakers(timeline(100, {}, {{s2, 0, 1}, {std::nullopt, 1, 2}, {s2, 2, 3}, {s1, 3, 4}}));
    EXPECT_EQ(speakers, (QList<std::optional<QString>>{s2, std::nullopt, s1}));
}

TEST(MeetingMapGeometry, MarksHoverAndPlayhead)
{
    // With 200 pt for 100 s a mark lies at two points per second, but stays 6 pt from either end.
    // One second would land at 2 and moves to 6; 120 s would land at 240 and stops at 194.
    const struct {
        double time;
        double x;
    } marks[] = {{0, 6}, {100, 194}, {50, 100}, {1, 6}, {120, 194}};
    for (const auto& m : marks)
        EXPECT_DOUBLE_EQ(meetingMapMarkX(m.time, 100, 200), m.x) << m.time;

    // The two functions differ only for a zero length. Hovering then measures against 0.01 s, so
    // the middle of the bar gives 0.005, while the time used for seeking stays 0. With no width, x
    // = 10 over 1 pt is past the end and gives the full 100 s.
    const struct {
        double x;
        double width;
        double duration;
        double hover;
        double pointer;
    } times[] = {
        {50, 200, 100, 25, 25},
        {-10, 200, 100, 0, 0},
        {250, 200, 100, 100, 100}, // past the end: the meeting's length
        {10, 0, 100, 100, 100},    // no width counts as 1 pt
        {50, 100, 0, 0.005, 0},    // zero length: times within D, seeks within the duration
        {150, 100, 0, 0.01, 0},
    };
    for (const auto& t : times) {
        EXPECT_DOUBLE_EQ(meetingMapHoverTime(t.x, t.width, t.duration), t.hover) << t.x;
        EXPECT_DOUBLE_EQ(meetingMapPointerTime(t.x, t.width, t.duration), t.pointer) << t.x;
    }
    // The result is one point left of the time's place: 25 s lies at 50 and gives 49. A time past
    // the end is first held to the bar's width, so 500 s gives 199.
    EXPECT_DOUBLE_EQ(meetingMapPlayheadX(25, 100, 200), 49);
    EXPECT_DOUBLE_EQ(meetingMapPlayheadX(500, 100, 200), 199);

    // 70 s falls in the chapter that starts at 65, so its title follows the time. Without chapters
    // the time stands alone.
    const auto map = timeline(300, {chapter("intro", 0, 65), chapter("budget", 65, 300)});
    EXPECT_EQ(meetingMapHoverText(map, 70), QStringLiteral("1:10 \u00B7 BUDGET"));
    EXPECT_EQ(meetingMapHoverText(timeline(300, {}), 70), QStringLiteral("1:10"));

    const struct {
        MeetingTimeline::MarkKind kind;
        const char* text;
        QString title;
    } titles[] = {
        {MeetingTimeline::MarkKind::decision, "Ship it", QStringLiteral("Decision at 3:12: Ship it")},
        {MeetingTimeline::MarkKind::action, "Send notes", QStringLiteral("Action item at 3:12: Send notes")},
        {MeetingTimeline::MarkKind::bookmark, "", QStringLiteral("Marked moment at 3:12")},
    };
    // 192 s reads as 3:12. A bookmark with no text gets a title without the colon.
    for (const auto& t : titles)
        EXPECT_EQ(meetingMapMarkTitle({QStringLiteral("m"), t.kind, 192, QString::fromUtf8(t.text)}), t.title);
}

TEST(MeetingMapGeometry, PressPlaysDragPositionsDisabledDoesNothing)
{
    // A press that moves 2 pt plays from the released time.
    MeetingMapPress press(50, true);
    // The first argument is the pointer's x, which decides between press and drag; the second is
    // the time under it, which becomes the seek.
    EXPECT_EQ(press.move(52, 26), std::nullopt);
    EXPECT_EQ(press.release(26), (MeetingMapSeek{26, true}));

    // A 20 pt drag positions along the way and on release, without playing.
    MeetingMapPress drag(50, true);
    // Exactly 3 pt from the start is still a press; the distance has to exceed that.
    EXPECT_EQ(drag.move(53, 26.5), std::nullopt);
    EXPECT_EQ(drag.move(60, 30), (MeetingMapSeek{30, false}));
    EXPECT_TRUE(drag.scrubbing());
    EXPECT_EQ(drag.move(52, 26), (MeetingMapSeek{26, false})); // stays a drag once past 3 pt
    EXPECT_EQ(drag.release(35), (MeetingMapSeek{35, false}));
    EXPECT_FALSE(drag.scrubbing());

    // Distance counts in both directions, so 4 pt to the left starts a drag as well.
    MeetingMapPress leftward(50, true);
    EXPECT_EQ(leftward.move(46, 23), (MeetingMapSeek{23, false}));

    // Whether the press is enabled is fixed when it begins: even 30 pt of movement and a release
    // then give no seek.
    MeetingMapPress disabled(50, false);
    EXPECT_EQ(disabled.move(80, 40), std::nullopt);
    EXPECT_EQ(disabled.release(40), std::nullopt);
}

MeetingRecord record(const char* title, double duration, bool audio)
{
    MeetingRecord made;
    made.event.title = QString::fromLatin1(title);
    made.duration = duration;
    made.status = MeetingStatus::ready;
    // The file name in the record is what makes meetingHasAudio() true; no sound file is created.
    if (audio)
        made.microphoneFile = QStringLiteral("mic.caf");
    return made;
}

TEST(MeetingPlaybackRules, RowAndBarTexts)
{
    MeetingRecord kept = record("Kept", 60, false);
    kept.summary = MeetingSummary{};
    MeetingRecord spoken = record("Spoken", 60, false);
    spoken.transcript.append(MeetingTranscriptSegment{QStringLiteral("mic-0"), std::nullopt, QStringLiteral("Hi"), 0, 1});
    // A zero length or a running recording switches the controls off, while missing audio does
    // not. Either a summary or a transcript is enough for the text to say that the recording was
    // removed.
    const struct {
        MeetingRecord meeting;
        bool anyRecords;
        bool audio;
        bool enabled;
        QString noAudio;
    } rows[] = {
        {record("Plain", 60, true), false, true, true, QStringLiteral("No recording available")},
        {record("Zero", 0, true), false, true, false, QStringLiteral("No recording available")},
        {record("Busy", 60, true), true, true, false, QStringLiteral("No recording available")},
        {kept, false, false, true, QStringLiteral("Recording removed \u00B7 Notes kept")},
        {spoken, false, false, true, QStringLiteral("Recording removed \u00B7 Notes kept")},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(meetingHasAudio(r.meeting), r.audio) << r.meeting.event.title.toStdString();
        EXPECT_EQ(meetingPlaybackControlsEnabled(r.meeting, r.anyRecords), r.enabled) << r.meeting.event.title.toStdString();
        // The map asks for more than the controls do: the meetings without audio keep their
        // controls but lose the map.
        EXPECT_EQ(meetingMapEnabled(r.meeting, r.anyRecords), r.enabled && r.audio) << r.meeting.event.title.toStdString();
        EXPECT_EQ(meetingNoAudioText(r.meeting), r.noAudio) << r.meeting.event.title.toStdString();
    }
    // Zero and negative lengths both give a small positive maximum, so the slider's range is never
    // empty.
    EXPECT_DOUBLE_EQ(meetingPlaybackSliderMaximum(0), 0.01);
    EXPECT_DOUBLE_EQ(meetingPlaybackSliderMaximum(-4), 0.01);
    EXPECT_DOUBLE_EQ(meetingPlaybackSliderMaximum(90), 90);
    EXPECT_EQ(meetingPlaybackProgressText(245, 65 * 60), QStringLiteral("4:05 / 1:05:00"));
    // The elapsed time is held to the length: 600 s into a meeting of 540 s reads 9:00.
    EXPECT_EQ(meetingPlaybackProgressText(600, 9 * 60), QStringLiteral("9:00 / 9:00"));
}

QList<MeetingSpeaker> people(std::initializer_list<const char*> names)
{
    QList<MeetingSpeaker> list;
    int n = 1;
    // Ids count up from speaker-1 in the order of the names, so tests can refer to a person by
    // position.
    for (const char* name : names)
        list.append(MeetingSpeaker{QStringLiteral("speaker-%1").arg(n++), QString::fromLatin1(name)});
    return list;
}

MeetingNoteSection section(const char* id, QStringList segmentIDs = {QStringLiteral("mic-0")})
{
    // The segment ids of the one point tie a section to the transcript, and through it to the
    // playing segment and to bookmarks.
    return MeetingNoteSection{QString::fromLatin1(id), QString::fromLatin1(id).toUpper(),
                              {MeetingInsight{QStringLiteral("p-") + QString::fromLatin1(id), QStringLiteral("A point"), segmentIDs}}};
}

TEST(MeetingTopicChapters, OpenStateAndToggleAll)
{
    const QList<MeetingNoteSection> one{section("a")};
    const QList<MeetingNoteSection> two{section("a"), section("b")};
    const QList<MeetingNoteSection> three{section("a"), section("b"), section("c")};
    const QSet<QString> none;
    // The toggled set holds the topics that differ from their starting state, not the open ones.
    // One or two topics start open and three start closed, so an id in the set closes a topic in
    // the first case and opens it in the second.
    const struct {
        const char* name;
        QList<MeetingNoteSection> sections;
        QSet<QString> toggled;
        QList<bool> open;
        QString button;
        // Because of that, collapsing two topics has to put both ids in the set and expanding them
        // empties it. With three topics it is the other way round.
        QSet<QString> afterButton;
    } cases[] = {
        {"one starts open, no button", one, none, {true}, QString(), {"a"}},
        {"two start open", two, none, {true, true}, QStringLiteral("Collapse all"), {"a", "b"}},
        {"two, one closed by hand", two, {"a"}, {false, true}, QStringLiteral("Expand all"), {}},
        {"three start closed", three, none, {false, false, false}, QStringLiteral("Expand all"), {"a", "b", "c"}},
        {"three, one opened by hand", three, {"b"}, {false, true, false}, QStringLiteral("Expand all"), {"a", "b", "c"}},
        {"three, all opened", three, {"a", "b", "c"}, {true, true, true}, QStringLiteral("Collapse all"), {}},
    };
    for (const auto& c : cases) {
        QList<bool> open;
        for (const auto& s : c.sections)
            open.append(meetingTopicIsOpen(s.id, c.sections.size(), c.toggled));
        EXPECT_EQ(open, c.open) << c.name;
        EXPECT_EQ(meetingTopicsToggleAllTitle(c.sections, c.toggled), c.button) << c.name;
        EXPECT_EQ(meetingTopicsAfterToggleAll(c.sections, c.toggled), c.afterButton) << c.name;
    }
}

TEST(MeetingTopicChapters, CardsBadgesDetailAndPlaying)
{
    MeetingRecord meeting = record("Review", 600, true);
    meeting.speakers = people({"Ana", "Ben", "Cleo", "Dev", "Eli"});
    meeting.transcript = {
        MeetingTranscriptSegment{QStringLiteral("mic-0"), QStringLiteral("speaker-1"), QStringLiteral("One"), 10, 20},
        MeetingTranscriptSegment{QStringLiteral("mic-1"), QStringLiteral("speaker-2"), QStringLiteral("Two"), 300, 310},
        MeetingTranscriptSegment{QStringLiteral("mic-2"), QStringLiteral("speaker-3"), QStringLiteral("Mark"), 500, 505},
    };
    // The mark at 502 s falls inside mic-2, which runs from 500 to 505. The section that cites
    // mic-2 has no chapter, so it gets the bookmark badge instead of the untimed one.
    meeting.bookmarks = {MeetingBookmark{QUuid::createUuid(), 502}};
    MeetingSummary summary;
    summary.sections = {section("plan"), section("budget", {QStringLiteral("mic-1")}), section("loose"),
                        section("marked", {QStringLiteral("mic-2")})};
    meeting.summary = summary;
    const QStringList five{"speaker-1", "speaker-9", "speaker-2", "speaker-3", "speaker-4", "speaker-5"};
    // Chapters are matched to sections by id: plan and budget get a number and a time range from
    // here, while loose and marked find no chapter.
    const MeetingTimeline map = timeline(600, {chapter("plan", 0, 245, {"speaker-1"}, 1),
                                               chapter("budget", 245, 600, five, 2)});

    // With mic-1 in focus, the playing card is the one whose point cites that segment, which is
    // budget alone.
    const auto cards = meetingTopicCards(meeting, summary.sections, map, {}, true, QStringLiteral("mic-1"));
    ASSERT_EQ(cards.size(), 4);
    const struct {
        MeetingTopicBadge badge;
        int number;
        QString detail;
        bool playing;
    } expected[] = {
        {MeetingTopicBadge::number, 1, QStringLiteral("0:00\u20134:05 \u00B7 Ana"), false},
        // Five known speakers give two names and +3; the unknown id is not counted.
        {MeetingTopicBadge::number, 2, QStringLiteral("4:05\u201310:00 \u00B7 Ana, Ben, +3"), true},
        {MeetingTopicBadge::untimed, 0, QString(), false},
        {MeetingTopicBadge::bookmark, 0, QString(), false},
    };
    for (qsizetype i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].badge, expected[i].badge) << i;
        EXPECT_EQ(cards[i].number, expected[i].number) << i;
        EXPECT_EQ(cards[i].detail, expected[i].detail) << i;
        EXPECT_EQ(cards[i].isPlaying, expected[i].playing) << i;
        // Four topics start closed, and the toggled set passed in is empty.
        EXPECT_FALSE(cards[i].isOpen) << i;
    }

    // No playing card while paused, without a focus, or when the focus names no segment.
    const struct {
        bool playing;
        std::optional<QString> focus;
    } quiet[] = {{false, QStringLiteral("mic-1")}, {true, std::nullopt}, {true, QStringLiteral("sys-7")}};
    for (const auto& q : quiet) {
        for (const MeetingTopicCard& card : meetingTopicCards(meeting, summary.sections, map, {}, q.playing, q.focus))
            EXPECT_FALSE(card.isPlaying) << card.sectionID.toStdString();
    }
}

class PlaybackModels : public ::testing::Test {
protected:
    // Declared before the store, which is built from it.
    QStringList log;
    test::FakeMeetingStore store{log};
    MeetingRecord a = record("Alpha", 65 * 60, true);
    MeetingRecord b = record("Beta", 9 * 60, true);

    void SetUp() override { store.setRecords({a, b}); }
};

TEST_F(PlaybackModels, RowSliderAndMap)
{
    MeetingPlaybackModel row;
    row.setStore(&store);
    row.setMeetingId(meetingIDText(b.id));
    MeetingPlaybackTime time;
    time.setStore(&store);
    time.setMeetingId(meetingIDText(b.id));

    EXPECT_EQ(row.durationText(), QStringLiteral("9:00"));
    EXPECT_TRUE(row.controlsEnabled());
    EXPECT_FALSE(row.showsMap()); // no transcript: the slider

    // A playing: B shows play, 0:00, and pressing play switches to B.
    store.setPlaying(a.id, true);
    // The clock now runs for A. B must not take 120 s as its own position, because it does not own
    // the playhead.
    store.playback().playbackClock().setTime(120);
    EXPECT_EQ(row.playSymbol(), QStringLiteral("play.fill"));
    EXPECT_EQ(row.playLabel(), QStringLiteral("Play meeting recording"));
    EXPECT_EQ(time.timeText(), QStringLiteral("0:00"));
    EXPECT_FALSE(time.ownsPlayhead());
    row.play();
    row.seekTo(42);
    // +15 s on a meeting that is not playing: paused at 0:15.
    row.step(1);
    // The step counts from B's own position, still 0 while A owns the playhead. It therefore gives
    // 15, not 57 from the seek before it or 135 from A's clock.
    EXPECT_EQ(store.calls, (QStringList{"play Beta", "seek Beta 42", "seek Beta 15"}));
    store.calls.clear();

    // A 2 pt press plays from the pressed time; a 20 pt drag positions paused.
    row.pressBegan(100);
    row.pressMoved(102, 200);
    row.pressEnded(102, 200);
    row.pressBegan(100);
    row.pressMoved(120, 200);
    EXPECT_TRUE(row.scrubbing());
    row.pressEnded(120, 200);
    EXPECT_FALSE(row.scrubbing());
    // A position is the pointer's share of the 200 pt width times B's 540 s: 102 pt gives 275.4
    // and 120 pt gives 324. The drag seeks once while moving and once on release, so 324 appears
    // twice, and only the short press asks to play.
    EXPECT_EQ(store.calls, (QStringList{"seek Beta 275.4 play", "seek Beta 324", "seek Beta 324"}));
    store.calls.clear();

    // B owns the playhead, paused at 1:30.
    store.setPlaying(b.id, false);
    store.playback().playbackClock().setTime(90);
    EXPECT_EQ(time.timeText(), QStringLiteral("1:30"));
    EXPECT_TRUE(time.ownsPlayhead());
    store.playback().playbackClock().setTime(700);
    EXPECT_DOUBLE_EQ(time.position(), 540); // never past the length

    // While anything records: nothing plays or seeks from the map or marks; the tooltip goes.
    store.setActive(QUuid::createUuid());
    EXPECT_FALSE(row.controlsEnabled());
    EXPECT_FALSE(row.mapEnabled());
    EXPECT_TRUE(row.mapHelp().isEmpty());
    // This press begins after the recording has started. Its 30 pt of movement would otherwise
    // count as a drag and seek.
    row.pressBegan(10);
    row.pressMoved(40, 200);
    row.pressEnded(40, 200);
    row.step(-1);
    row.playFrom(30);
    EXPECT_TRUE(store.calls.isEmpty()) << store.calls.join(QLatin1Char('\n')).toStdString();
}

// A new mark is one row inserted; the marks already shown keep their rows.
TEST_F(PlaybackModels, MarksFollowTheRecordRowByRow)
{
    MeetingRecord marked = record("Marked", 600, true);
    marked.bookmarks = {MeetingBookmark{QUuid::createUuid(), 30}};
    store.setRecords({marked});
    MeetingPlaybackModel row;
    row.setStore(&store);
    row.setMeetingId(meetingIDText(marked.id));
    MeetingMapMarksModel& marks = *row.marks();
    // Checks the model's signals against its contents and aborts on a mismatch, so an insert
    // announced at the wrong row fails even when the final count is right.
    QAbstractItemModelTester tester(&marks, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(marks.value(0, "kind"), QStringLiteral("bookmark"));
    EXPECT_DOUBLE_EQ(marks.value(0, "time").toDouble(), 30);

    // A persistent index follows its row through inserts but becomes invalid on a reset, so row 0
    // afterwards shows that the first mark was kept.
    const QPersistentModelIndex first(marks.index(0));
    QSignalSpy resets(&marks, &QAbstractItemModel::modelReset);
    marked.bookmarks.append(MeetingBookmark{QUuid::createUuid(), 300});
    store.setRecords({marked});
    ASSERT_EQ(marks.count(), 2);
    EXPECT_EQ(first.row(), 0);
    EXPECT_DOUBLE_EQ(marks.value(1, "time").toDouble(), 300);
    EXPECT_EQ(resets.count(), 0);
    // The row still holds the id of the deleted meeting; its marks have to go rather than linger.
    store.setRecords({});
    EXPECT_EQ(marks.count(), 0);
}

TEST_F(PlaybackModels, ZeroLengthMeeting)
{
    // This meeting has audio, so its length alone is what switches the controls and the map off.
    MeetingRecord zero = record("Zero", 0, true);
    store.setRecords({zero});
    MeetingPlaybackModel row;
    row.setStore(&store);
    row.setMeetingId(meetingIDText(zero.id));
    EXPECT_FALSE(row.controlsEnabled());
    EXPECT_FALSE(row.mapEnabled());
    EXPECT_DOUBLE_EQ(row.sliderMaximum(), 0.01);
}

TEST_F(PlaybackModels, NowPlayingBarFollowsThePlayingRecord)
{
    MeetingNowPlayingModel bar;
    bar.setStore(&store);
    MeetingPlaybackTime time;
    time.setStore(&store);
    EXPECT_FALSE(bar.shown());

    store.setPlaying(a.id, true);
    // Read after playback has started, since before that the bar has no meeting to name. The id is
    // passed once, and the time object does not follow the bar by itself.
    time.setMeetingId(bar.meetingId());
    store.playback().playbackClock().setTime(245);
    EXPECT_TRUE(bar.shown());
    EXPECT_EQ(bar.title(), QStringLiteral("Alpha"));
    EXPECT_EQ(time.progressText(), QStringLiteral("4:05 / 1:05:00"));
    EXPECT_EQ(bar.playLabel(), QStringLiteral("Pause meeting playback"));

    // Paused: it stays and offers to resume.
    store.setPlaying(a.id, false);
    // Pausing keeps the id of the playing record and clears only the flag. Setting no id, as at
    // the end of this test, is what stops playback.
    EXPECT_TRUE(bar.shown());
    EXPECT_EQ(bar.playSymbol(), QStringLiteral("play.fill"));
    EXPECT_EQ(bar.playLabel(), QStringLiteral("Resume meeting playback"));

    // Recording elsewhere leaves the bar's buttons working.
    store.setActive(QUuid::createUuid());
    // The rows' controls go off while anything records; the bar's must not, or running playback
    // could not be paused or stopped from it.
    bar.play();
    bar.stop();
    EXPECT_EQ(store.calls, (QStringList{"play Alpha", "stopPlayback"}));

    // The bar leaves when its record is deleted, and when playback stops.
    QSignalSpy changed(&bar, &MeetingStoreView::changed);
    // Alpha is still the store's playing record, only missing from its list. That is why the bar
    // returns once the record is back.
    store.setRecords({b});
    EXPECT_FALSE(bar.shown());
    // The view has to be told of the change; how many notifications that takes is left open.
    EXPECT_GE(changed.count(), 1);
    store.setRecords({a, b});
    EXPECT_TRUE(bar.shown());
    store.setPlaying(std::nullopt, false);
    EXPECT_FALSE(bar.shown());
}

// A clock tick, a recording's second and a pause notify only the properties whose values they
// move: the row, the slider's range and the bar's title are not evaluated again.
TEST_F(PlaybackModels, AChangeNotifiesOnlyWhatItMoves)
{
    MeetingPlaybackModel row;
    row.setStore(&store);
    row.setMeetingId(meetingIDText(a.id));
    MeetingPlaybackTime time;
    time.setStore(&store);
    time.setMeetingId(meetingIDText(a.id));
    MeetingNowPlayingModel bar;
    bar.setStore(&store);
    // Set before the watches below are made, so starting playback is not counted as a notification
    // in the first case.
    store.setPlaying(a.id, true);
    store.playback().playbackClock().setTime(90);

    // Properties of the row that none of the four changes may touch, so the list is part of each
    // case. The pause adds nothing to it, because the play state does change there.
    const QStringList meeting{"hasMeeting", "hasAudio", "showsMap", "noAudioText", "duration", "sliderMaximum",
                              "durationText", "controlsEnabled", "mapEnabled", "mapHelp"};
    const struct {
        const char* what;
        std::function<void()> change;
        // A moved list names what has to notify and a quiet list what must not. A property in
        // neither, such as position in the pause case, is claimed neither way.
        QStringList rowQuiet, timeMoved, timeQuiet, barQuiet;
    } cases[] = {
        {"a tick within the second", [&] { store.playback().playbackClock().setTime(90.4); },
         meeting + QStringList{"isPlaying", "playSymbol", "playLabel"}, {"time", "position"},
         {"timeText", "progressText", "ownsPlayhead"}, {"shown", "title", "isPlaying", "playLabel"}},
        {"a tick into the next second", [&] { store.playback().playbackClock().setTime(91.1); },
         meeting + QStringList{"isPlaying", "playSymbol"}, {"time", "position", "timeText", "progressText"},
         {"ownsPlayhead"}, {"shown", "title", "isPlaying"}},
        {"a recording's second", [&] { store.setElapsed(12); },
         meeting + QStringList{"isPlaying", "playSymbol"}, {}, {"time", "timeText", "position", "ownsPlayhead"},
         {"shown", "title", "meetingId", "isPlaying", "playSymbol"}},
        {"a pause", [&] { store.setPlaying(a.id, false); }, meeting, {}, {"time", "timeText", "ownsPlayhead"},
         {"shown", "title", "meetingId"}},
    };
    // The cases build on each other: the clock goes from 90 to 90.4, where the text stays 1:30,
    // then to 91.1, where it turns to 1:31. The pause comes last, so the ticks happen during
    // playback.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New watches for each case, attached before the change, keep the notifications of earlier
        // cases out of the result.
        test::PropertyWatch rowWatch(row), timeWatch(time), barWatch(bar);
        c.change();
        test::expectNotified(rowWatch, {}, c.rowQuiet);
        test::expectNotified(timeWatch, c.timeMoved, c.timeQuiet);
        test::expectNotified(barWatch, {}, c.barQuiet);
    }
}

} // namespace
} // namespace korvel
