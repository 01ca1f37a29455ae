/*
 * Loads the playback QML views into a real window over a fake store and checks them by pixels,
 * named child items and paint counts. The fixture puts one ten-minute record in the store and
 * hands that store to each view it loads. The tests then drive the playing state and the playback
 * clock, and wait for a frame or for events where a view needs time to follow.
 */
#include "Meetings/Detail/Playback/MeetingMapBar.h"
#include "Meetings/Views/MeetingStoreView.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace korvel {
namespace {

MeetingTranscriptSegment playbackSegment(const char* id, const char* speaker, double start, double end)
{
    return MeetingTranscriptSegment{QString::fromLatin1(id), QString::fromLatin1(speaker), QStringLiteral("Words"), start,
                                    end};
}

// Ten minutes, three speakers, two chapters meeting at 5:00.
MeetingRecord twoChapterMeeting()
{
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Budget review");
    meeting.status = MeetingStatus::ready;
    // On a bar 300 wide, 600 seconds make one pixel two seconds, which the pixel checks below rely
    // on.
    meeting.duration = 600;
    meeting.microphoneFile = QStringLiteral("mic.caf");
    meeting.speakers = {{QStringLiteral("speaker-1"), QStringLiteral("Ana")},
                        {QStringLiteral("speaker-2"), QStringLiteral("Ben")},
                        {QStringLiteral("speaker-3"), QStringLiteral("Cleo")}};
    meeting.transcript = {playbackSegment("mic-0", "speaker-1", 0, 100), playbackSegment("mic-1", "speaker-2", 100, 300),
                          playbackSegment("mic-2", "speaker-3", 300, 450), playbackSegment("mic-3", "speaker-1", 450, 600)};
    MeetingSummary summary;
    // The sections cite mic-0 and mic-2, so the second chapter begins where mic-2 starts, at 300
    // seconds.
    summary.sections = {
        {QStringLiteral("plan"), QStringLiteral("Plan"), {{QStringLiteral("p1"), QStringLiteral("Scope"), {QStringLiteral("mic-0")}}}},
        {QStringLiteral("budget"), QStringLiteral("Budget"), {{QStringLiteral("p2"), QStringLiteral("Cost"), {QStringLiteral("mic-2")}}}},
    };
    meeting.summary = summary;
    return meeting;
}

class PlaybackViews : public testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        store.setRecords({meeting});
        window.resize(360, 120);
        // Black gives the gap between chapters a known colour to show through.
        window.setColor(QColor(0, 0, 0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Creates the item, then gives it the store and a place in the window. A source that does not
    // load records a failure and returns null, so callers assert the result.
    QQuickItem* load(const QByteArray& source)
    {
        QQmlComponent component(&engine);
        component.setData("import Korvel.Meetings.Detail\n" + source, QUrl());
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        views.emplace_back(item);
        item->setProperty("store", QVariant::fromValue(static_cast<QObject*>(&store)));
        // This sets the visual parent and not the owner; the item is still deleted through views.
        item->setParentItem(window.contentItem());
        return item;
    }
    QQuickItem* item(QQuickItem* root, const char* name)
    {
        const auto found = test::namedItems(root, QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }

    QStringList log;
    test::FakeMeetingStore store{log};
    MeetingRecord meeting = twoChapterMeeting();
    QQmlEngine engine;
    QQuickWindow window;
    // Declared last so that the items are destroyed before the window, the engine and the store.
    std::vector<std::unique_ptr<QQuickItem>> views;
};

TEST_F(PlaybackViews, MapDrawsChaptersWithAGapAndTicksRepaintOnlyThePlayhead)
{
    QQuickItem* map = load("MeetingMap { x: 20; y: 20; width: 300 }");
    ASSERT_TRUE(map);
    map->setProperty("meetingId", meetingIDText(meeting.id));
    ASSERT_TRUE(test::nextFrame(window));
    auto* bar = qobject_cast<MeetingMapBar*>(item(map, "mapBarPaint"));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->width(), 300);

    const QImage shot = window.grabWindow();
    shot.save(QDir::temp().filePath(QStringLiteral("korvel-meeting-map.png")));
    const QPointF origin = bar->mapToScene({0, 0});
    const int y = int(origin.y() + bar->height() / 2);
    // Takes x in the bar's own coordinates, along its middle row. x 25 is second 50, in Ana's
    // segment, and x 100 is second 200, in Ben's.
    const auto at = [&](double x) { return shot.pixelColor(int(origin.x() + x), y); };
    // The gap at 5:00 (x 150) shows the window's black; both sides show a speaker's stripe.
    EXPECT_EQ(at(150).rgb(), QColor(0, 0, 0).rgb());
    EXPECT_GT(at(145).valueF(), 0.2);
    EXPECT_GT(at(155).valueF(), 0.2);
    // Speaker 2 talks at 0:50 … 2:30 in another colour than speaker 1 at 0:00 … 1:40.
    EXPECT_NE(at(25).rgb(), at(100).rgb());

    // The playing meeting's clock ticks: the playhead and time move, the bar is not painted.
    store.setPlaying(meeting.id, true);
    ASSERT_TRUE(test::nextFrame(window));
    // Counted after the frame that follows setPlaying, so a paint caused by starting to play is
    // not held against the ticks.
    const int paints = bar->paintCount();
    for (double t = 60; t < 61; t += 0.1) {
        store.playback().playbackClock().setTime(t);
        ASSERT_TRUE(test::nextFrame(window)); // a repaint asked for by the tick is done in it
    }
    EXPECT_EQ(bar->paintCount(), paints);
    EXPECT_EQ(item(map, "mapTime")->property("text").toString(), QStringLiteral("1:00"));
    QQuickItem* playhead = item(map, "playhead");
    ASSERT_TRUE(playhead);
    EXPECT_TRUE(playhead->isVisible());
    // The last tick is 60.9, as the next step reaches 61 and ends the loop: 300 * 60.9 / 600 - 1 =
    // 29.45. The label still reads 1:00 there, so part seconds are cut off and not rounded up.
    EXPECT_NEAR(playhead->x(), 300 * 60.9 / 600 - 1, 0.01);
}

TEST_F(PlaybackViews, NowPlayingBarComesAndGoesWithThePlayingRecord)
{
    QQuickItem* bar = load("MeetingNowPlayingBar { width: 320 }");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(test::nextFrame(window));
    EXPECT_FALSE(bar->property("shown").toBool());
    EXPECT_FALSE(bar->isVisible());

    store.setPlaying(meeting.id, false);
    // 245 seconds is 4:05 of the record's 600, or 10:00.
    store.playback().playbackClock().setTime(245);
    EXPECT_TRUE(test::pumpUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(item(bar, "nowPlayingTitle")->property("text").toString(), QStringLiteral("Budget review"));
    EXPECT_EQ(item(bar, "nowPlayingTime")->property("text").toString(), QStringLiteral("4:05 / 10:00"));

    // The record is taken away without stopping playback first; the bar has to leave because its
    // meeting is gone.
    store.setRecords({});
    EXPECT_TRUE(test::pumpUntil([&] { return !bar->isVisible(); }));
    EXPECT_FALSE(bar->property("shown").toBool());
}

} // namespace
} // namespace korvel
