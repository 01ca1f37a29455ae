/*
 * Checks the small rules and models that parts of the meeting detail page share: speaker colors,
 * talk shares, wrapping rows of chips and the buttons that jump to a cited piece of transcript.
 * The plain functions are run through tables of inputs and expected results. The models run over a
 * fake store, with the fixture pointing both at the same meeting, and the store's call log shows
 * what they asked for. Tests take each call off the log as they check it, so a later check sees
 * only newer calls.
 */
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingFlowLayout.h"
#include "Meetings/Detail/People/MeetingPeopleTexts.h"
#include "Meetings/Detail/Common/MeetingSourceButtonModel.h"
#include "Meetings/Detail/Common/MeetingSpeakerColors.h"
#include "Rendering/Design/Tokens/DockColors.h"
#include "tests/support/FakeMeetingStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace korvel {
namespace {

// Uses each ID as the name too and keeps the given order, since the position decides the palette
// entry.
QList<MeetingSpeaker> speakers(std::initializer_list<const char*> ids)
{
    QList<MeetingSpeaker> list;
    for (const char* id : ids)
        list.append(MeetingSpeaker{QString::fromLatin1(id), QString::fromLatin1(id)});
    return list;
}

// A listed speaker gets its position with "you" left out, so in you, speaker-2, speaker-5 the last
// one is entry 1. An ID that is not listed falls back to the number after the prefix.
TEST(MeetingSpeakerColors, PaletteEntryByPositionElseByNumber)
{
    // The palette has seven entries and both ways wrap around. The eighth listed speaker has
    // position 7, and 7 mod 7 is 0; the unlisted speaker-9 gives 9 mod 7, which is 2, and +8 gives
    // 1. The most negative 64-bit number has the magnitude 2^63, which a signed 64-bit integer
    // cannot hold; divided by 7 it leaves 1.
    const struct {
        QList<MeetingSpeaker> speakers;
        const char* id;
        int entry;
    } cases[] = {
        {speakers({"you", "speaker-1", "speaker-2"}), "speaker-1", 0},
        {speakers({"you", "speaker-1", "speaker-2"}), "speaker-2", 1},
        {speakers({"you", "speaker-1", "speaker-2"}), "speaker-9", 2},
        {speakers({"you", "speaker-2", "speaker-5"}), "speaker-2", 0},
        {speakers({"you", "speaker-2", "speaker-5"}), "speaker-5", 1},
        {speakers({"speaker-1", "speaker-2", "speaker-3", "speaker-4", "speaker-5", "speaker-6", "speaker-7",
                   "speaker-8"}),
         "speaker-8", 0},
        {{}, "", 0},
        {{}, "speaker-", 0},
        {{}, "guest", 0},
        {{}, "speaker-+8", 1},
        {{}, "speaker-speaker-4", 4},
        // Not among the speakers and negative: its magnitude.
        {{}, "speaker--3", 3},
        {{}, "speaker--9223372036854775808", 1},
        // Beyond 64 bits, or not a whole number: entry 0.
        {{}, "speaker-99999999999999999999999", 0},
        {{}, "speaker-3x", 0},
        {{}, "speaker- 3", 0},
        {{}, "speaker-+-3", 0},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(meetingSpeakerPaletteIndex(id, c.speakers), c.entry) << c.id;
        // Ties the color to the index, so the two functions cannot drift apart.
        EXPECT_EQ(meetingSpeakerColor(id, c.speakers), meetingSpeakerPalette()[std::size_t(c.entry)]) << c.id;
    }
}

TEST(MeetingSpeakerColors, NoSpeakerAndTheUser)
{
    const auto list = speakers({"you", "speaker-1"});
    const QColor none = meetingSpeakerColor(std::nullopt, list);
    // `rgb()` leaves the alpha out, so the color and its 40 percent opacity are compared
    // separately.
    EXPECT_EQ(none.rgb(), Color::dockSecondary().rgb());
    EXPECT_FLOAT_EQ(none.alphaF(), 0.4f);
    EXPECT_EQ(meetingSpeakerColor(std::nullopt, {}), none);
    const QColor you = meetingSpeakerColor(QStringLiteral("you"), list);
    // The user's gray does not depend on the list. As "you" takes no place in the palette, its
    // first entry goes to the first other speaker.
    EXPECT_EQ(you, meetingSpeakerColor(QStringLiteral("you"), {}));
    EXPECT_EQ(you, QColor::fromRgbF(0.82f, 0.82f, 0.82f));
    EXPECT_EQ(meetingSpeakerPalette()[0], Color::dockBlue());
}

// A share that is above zero but rounds to 0 becomes "<1%": 0.0025 is a quarter of a percent.
// Exactly zero stays "0%", and 0.006 rounds up to 1.
TEST(MeetingPeopleTexts, ShareTextInTheLocale)
{
    // German puts a no-break space before the percent sign. It is built from its code point
    // because in the source it would look like an ordinary space.
    const QString nbsp(QChar(0x00A0));
    const struct {
        double fraction;
        const char* locale;
        QString text;
    } cases[] = {
        {0.0025, "en_US", QStringLiteral("<1%")},
        {0.006, "en_US", QStringLiteral("1%")},
        {0, "en_US", QStringLiteral("0%")},
        {0.237, "en_US", QStringLiteral("24%")},
        {0.0025, "de_DE", QStringLiteral("<1") + nbsp + QLatin1Char('%')},
        {0.006, "de_DE", QStringLiteral("1") + nbsp + QLatin1Char('%')},
        {0, "de_DE", QStringLiteral("0") + nbsp + QLatin1Char('%')},
        {0.237, "de_DE", QStringLiteral("24") + nbsp + QLatin1Char('%')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingShareText(c.fraction, QLocale(QString::fromLatin1(c.locale))), c.text)
            << c.fraction << " " << c.locale;
}

TEST(MeetingFlowLayout, RowsWrapWhereTheNextItemWouldPassTheWidth)
{
    const QSizeF chip(50, 24);
    // With a gap of 6, two chips take 50 + 6 + 50 = 106 and three take 162. A width of 160
    // therefore wraps the third, and 162 still fits, as the limit is inclusive. An item wider than
    // the row is cut to the row's width and keeps its height, down to a width of 0. No children
    // give one empty row, not an empty list of rows.
    const struct {
        const char* name;
        double width;
        QList<QSizeF> ideal;
        MeetingFlowRows rows;
    } cases[] = {
        {"160 wraps the third", 160, {chip, chip, chip}, {{chip, chip}, {chip}}},
        {"162 is filled exactly", 162, {chip, chip, chip}, {{chip, chip, chip}}},
        {"0 gives every item a row", 0, {chip, chip}, {{QSizeF(0, 24)}, {QSizeF(0, 24)}}},
        {"oversized is narrowed and alone", 200, {QSizeF(300, 24), chip}, {{QSizeF(200, 24)}, {chip}}},
        {"oversized after a chip", 200, {chip, QSizeF(300, 24)}, {{chip}, {QSizeF(200, 24)}}},
        {"no children", 100, {}, {{}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingFlowRows(c.width, c.ideal, 6), c.rows) << c.name;
}

// The last two arguments are the gap between items and the gap between rows. A given width is
// returned as it is, even if the items need less; without one the width is that of a single row.
TEST(MeetingFlowLayout, SizeAndPlacement)
{
    const QSizeF chip(50, 24);
    EXPECT_EQ(meetingFlowSize(120, {}, 6, 6), QSizeF(120, 0));
    EXPECT_EQ(meetingFlowSize(std::nullopt, {}, 6, 6), QSizeF(0, 0));
    // No width means no wrapping: three chips of 50 and two gaps of 6 make 162.
    EXPECT_EQ(meetingFlowSize(std::nullopt, {chip, chip, chip}, 6, 4), QSizeF(162, 24));
    EXPECT_EQ(meetingFlowSize(400, {chip, chip, chip}, 6, 4), QSizeF(400, 24));
    // The third chip wraps, so the height is 24 + 4 + 24 = 52.
    EXPECT_EQ(meetingFlowSize(160, {chip, chip, chip}, 6, 4), QSizeF(160, 52));
    // At width 0 each item has a row of its own, and the height is 24 + 4 + 20 = 48.
    EXPECT_EQ(meetingFlowSize(0, {chip, QSizeF(30, 20)}, 6, 4), QSizeF(0, 48));

    // The second item starts at 10 + 50 + 6 = 66 and is centered in a row 24 high, so its top is 5
    // + (24 - 20) / 2 = 7. The third, 300 wide, gets its own row at 5 + 24 + 4 = 33 and is
    // narrowed to 160. The rectangle's height of 0 limits nothing.
    const QList<QRectF> placed =
        meetingFlowPlacements(QRectF(10, 5, 160, 0), {chip, QSizeF(40, 20), QSizeF(300, 30)}, 6, 4);
    const QList<QRectF> expected{QRectF(10, 5, 50, 24), QRectF(66, 7, 40, 20), QRectF(10, 33, 160, 30)};
    EXPECT_EQ(placed, expected);
}

// Two seconds long and without a speaker. The track is the microphone whatever the ID says, so the
// cases below depend on the ID and not on the track.
MeetingTranscriptSegment pieceSegment(const char* id, double start)
{
    return MeetingTranscriptSegment{QString::fromLatin1(id), std::nullopt, QStringLiteral("…"), start, start + 2,
                                    MeetingAudioTrack::microphone};
}

// The segments start at 12, 252 and 300 seconds, in that order. 252 seconds is the 4:12 that the
// source button shows.
MeetingRecord citedMeeting(const char* title)
{
    MeetingRecord record;
    record.event.title = QString::fromLatin1(title);
    record.status = MeetingStatus::ready;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.transcript = {pieceSegment("microphone-1", 12), pieceSegment("system-1", 252), pieceSegment("microphone-2", 300)};
    return record;
}

TEST(MeetingSourceButton, FirstCitedSegmentInTranscriptOrder)
{
    // Each record is copied from the one before: the second loses its only audio file and the
    // third gains a system file. The table keeps references to them, so they have to outlive it.
    MeetingRecord withAudio = citedMeeting("Plan");
    MeetingRecord withoutAudio = withAudio;
    withoutAudio.microphoneFile.reset();
    MeetingRecord systemOnly = withoutAudio;
    systemOnly.systemFile = kMeetingSystemFileName;
    const struct {
        const char* name;
        const MeetingRecord& meeting;
        QStringList ids;
        std::optional<double> start;
    } cases[] = {
        {"one id", withAudio, {QStringLiteral("system-1")}, 252},
        {"several ids, transcript order wins", withAudio, {QStringLiteral("microphone-2"), QStringLiteral("system-1")}, 252},
        {"unknown ids", withAudio, {QStringLiteral("system-9")}, std::nullopt},
        {"unknown and known", withAudio, {QStringLiteral("system-9"), QStringLiteral("microphone-2")}, 300},
        {"no ids", withAudio, {}, std::nullopt},
        {"no audio", withoutAudio, {QStringLiteral("system-1")}, std::nullopt},
        {"system track only", systemOnly, {QStringLiteral("system-1")}, 252},
    };
    for (const auto& c : cases) {
        // Only the start is compared. It identifies the segment, since the three starts differ,
        // and no segment is expected as no value.
        const auto found = meetingSourceSegment(c.meeting, c.ids);
        EXPECT_EQ(found ? std::optional<double>(found->start) : std::nullopt, c.start) << c.name;
    }
    // Being current takes all three: the meeting plays, a segment is in focus, and that segment is
    // among the cited ones. Each of the false cases breaks one of them.
    EXPECT_TRUE(meetingSourceIsCurrent(true, QStringLiteral("system-1"), {QStringLiteral("system-1")}));
    EXPECT_FALSE(meetingSourceIsCurrent(false, QStringLiteral("system-1"), {QStringLiteral("system-1")}));
    EXPECT_FALSE(meetingSourceIsCurrent(true, std::nullopt, {QStringLiteral("system-1")}));
    EXPECT_FALSE(meetingSourceIsCurrent(true, QStringLiteral("system-2"), {QStringLiteral("system-1")}));
}

class DetailModels : public ::testing::Test {
protected:
    // The records go in first, so the models find the meeting as soon as they get its ID.
    void SetUp() override
    {
        store.setRecords({meeting, other});
        detail.setStore(&store);
        detail.setMeetingId(meetingIDText(meeting.id));
        button.setStore(&store);
        button.setMeetingId(meetingIDText(meeting.id));
        button.setSegmentIDs({QStringLiteral("system-1")});
    }

    QStringList log;
    // Declared before the two models, so it outlives them on destruction.
    test::FakeMeetingStore store{log};
    MeetingRecord meeting = citedMeeting("Plan");
    MeetingRecord other = citedMeeting("Other");
    MeetingDetailModel detail;
    MeetingSourceButtonModel button;
};

// When its source is not playing, the button seeks there and plays; when it is, the button pauses.
TEST_F(DetailModels, SourceButtonSeeksPausesAndWaitsOutRecordings)
{
    EXPECT_TRUE(button.isPresent());
    EXPECT_EQ(button.timeText(), QStringLiteral("4:12"));
    EXPECT_EQ(button.accessibleLabel(), QStringLiteral("Listen to source at 4:12"));
    button.activate();
    EXPECT_EQ(store.calls.takeFirst(), QStringLiteral("seek Plan 252 play"));

    // The cited segment is already in focus when the other meeting starts to play, so what keeps
    // the button from being current is the meeting alone.
    store.playback().playbackFocus().setSegmentID(QStringLiteral("system-1"));
    store.setPlaying(other.id, true);
    EXPECT_FALSE(button.isCurrent()) << "another meeting plays";
    store.setPlaying(meeting.id, true);
    EXPECT_TRUE(button.isCurrent());
    EXPECT_EQ(button.symbol(), QStringLiteral("pause.fill"));
    EXPECT_EQ(button.accessibleLabel(), QStringLiteral("Pause meeting playback"));
    // The pause goes out as the store's play call for the meeting, not as another seek.
    button.activate();
    EXPECT_EQ(store.calls.takeFirst(), QStringLiteral("play Plan"));

    // An active meeting disables the button even though it is not the button's own. `activate`
    // checks this itself, so calling it past a disabled button still sends nothing.
    store.setActive(other.id);
    EXPECT_FALSE(button.isEnabled());
    button.activate();
    EXPECT_TRUE(store.calls.isEmpty());
}

// Both models report through the same `changed` signal, which makes what depends on them update.
// Clock ticks must not raise it on either; a new segment in focus may raise it on the button but
// not on the detail model.
TEST_F(DetailModels, PlaybackTicksReachOnlyTheSourceButtons)
{
    QSignalSpy detailChanges(&detail, &MeetingStoreView::changed);
    QSignalSpy buttonChanges(&button, &MeetingStoreView::changed);
    for (double time : {1.0, 1.2, 1.4})
        store.playback().playbackClock().setTime(time);
    EXPECT_EQ(detailChanges.count(), 0);
    EXPECT_EQ(buttonChanges.count(), 0);
    // The focus moves onto the cited segment and then off it, which turns the button's current
    // state over.
    store.playback().playbackFocus().setSegmentID(QStringLiteral("system-1"));
    store.playback().playbackFocus().setSegmentID(QStringLiteral("microphone-2"));
    EXPECT_EQ(detailChanges.count(), 0);
    // Asks for some signal, not for an exact number of them.
    EXPECT_GT(buttonChanges.count(), 0);
}

TEST_F(DetailModels, ViewStateAndRename)
{
    // Has to be set before `appear`, which picks the first section from it.
    detail.setProperty("showTranscriptInitially", true);
    detail.appear();
    EXPECT_EQ(detail.section(), QStringLiteral("transcript"));
    EXPECT_EQ(store.calls.takeFirst(), QStringLiteral("suggestTopicsIfNeeded Plan"));
    detail.setSection(QStringLiteral("summary"));
    EXPECT_EQ(detail.currentSection(), MeetingDetailSection::summary);
    EXPECT_EQ(detail.sectionTitles(), (QStringList{QStringLiteral("Notes"), QStringLiteral("Transcript")}));

    // A copy keeps the meeting's ID, so the detail model, which still has that ID, finds the
    // record with the new speaker.
    MeetingRecord named = meeting;
    named.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana")}};
    store.setRecords({named, other});
    detail.beginRename(QStringLiteral("speaker-1"));
    EXPECT_EQ(detail.renameID(), QStringLiteral("speaker-1"));
    EXPECT_EQ(detail.speakerName(), QStringLiteral("Ana"));
    // Names made only of spaces, tabs or line breaks cannot be saved, just like an empty one.
    for (const char* blank : {"", "   ", " \n\t"}) {
        detail.setSpeakerName(QString::fromLatin1(blank));
        EXPECT_FALSE(detail.canSaveSpeakerName()) << blank;
    }
    detail.setSpeakerName(QStringLiteral("  Ana Lima  "));
    EXPECT_TRUE(detail.canSaveSpeakerName());
    detail.saveRename();
    // The name is handed over with its outer spaces; the brackets in the log make them visible.
    // The blank check therefore changes nothing in what is sent.
    EXPECT_EQ(store.calls.takeFirst(), QStringLiteral("renameSpeaker Plan speaker-1 [  Ana Lima  ]"));
    EXPECT_TRUE(detail.renameID().isEmpty());

    detail.toggleTopic(QStringLiteral("s1"));
    EXPECT_TRUE(detail.isTopicToggled(QStringLiteral("s1")));
    detail.toggleTopic(QStringLiteral("s1"));
    EXPECT_FALSE(detail.isTopicToggled(QStringLiteral("s1")));

    // An invalid QVariant is how QML passes no speaker.
    EXPECT_EQ(detail.speakerColor(QVariant()), meetingSpeakerColor(std::nullopt, {}));
    // speaker-1 is first in the record's list, which gives entry 0, the blue. By its number alone
    // it would get entry 1, so this shows that the model passes the meeting's own speakers along.
    EXPECT_EQ(detail.speakerColor(QStringLiteral("speaker-1")), Color::dockBlue());
}

} // namespace
} // namespace korvel
