/*
 * Loads the transcript's QML item into a real window, gives it lines and statuses through a feed,
 * and reads its named child items to see what is shown and where the list is scrolled. Each test
 * gets its own engine, window, feed and view, connected in SetUp before the window appears. A test
 * changes the feed or the scroll position, waits for drawing and animation to finish, and then
 * compares properties. Without that wait it could read values from before the change was laid out.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace korvel;

namespace {

// The view on its own in a window, over a feed of the test's own.
class LiveTranscriptView : public testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Korvel.Meetings.LiveTranscript\nMeetingLiveTranscriptView { width: 320 }", QUrl());
        // The cast gives null both when creation fails and when the root isn't a visual item; the
        // assertion then prints the component's errors instead of letting later lines use a null
        // view.
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setProperty("feed", QVariant::fromValue(static_cast<QObject*>(&feed)));
        // A parent item places the view in the window's scene but doesn't own it; the unique_ptr
        // still deletes it.
        view->setParentItem(window.contentItem());
        view->setPosition({20, 20});
        window.resize(360, 260);
        window.setColor(QColor(30, 31, 34));
        window.show();
        // A window that isn't exposed may draw no frames, and settle() depends on one being drawn.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Looked up again on each call, so the answer fits the current item tree. The result is null
    // when nothing has that name.
    QQuickItem* item(const char* name)
    {
        const auto found = test::namedItems(view.get(), QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    // isVisible() also takes hidden ancestors into account, so an item inside a hidden parent
    // counts as not shown.
    bool shows(const char* name) { return item(name) && item(name)->isVisible(); }
    // The view at rest after a change: a frame drawn since, so its layout has been applied and
    // any scroll that starts has begun, and the scroll's animation over.
    void settle()
    {
        bool drawn = false;
        // Connected before update() so the frame can't slip by unseen. frameSwapped may come from
        // the render thread; naming the window as context makes the lambda run on the window's own
        // thread, where `drawn` is read.
        const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&drawn] { drawn = true; });
        window.update();
        EXPECT_TRUE(test::pumpUntil([&] { return drawn; })) << "a frame is drawn";
        // The lambda refers to a local variable, so a frame after this function returns must not
        // reach it.
        QObject::disconnect(connection);
        const auto* scrolling = view->findChild<QObject*>(QStringLiteral("liveTranscriptFollowAnimation"));
        ASSERT_TRUE(scrolling);
        EXPECT_TRUE(test::pumpUntil([&] { return !scrolling->property("running").toBool(); })) << "the scroll ends";
    }
    // Turns of alternating speakers, each a few lines of words.
    QList<MeetingLiveLine> turns(int count, int from = 0)
    {
        // Even indexes are the microphone and odd ones the system audio, so no two neighbours
        // merge into one turn. An index always gives the same id and text, so a larger count
        // repeats the earlier turns and adds new ones at the end.
        QList<MeetingLiveLine> lines;
        for (int index = from; index < from + count; ++index) {
            lines.append({QStringLiteral("line-%1").arg(index),
                          index % 2 ? MeetingAudioTrack::system : MeetingAudioTrack::microphone,
                          QStringLiteral("Turn %1: we went through the launch list and agreed on who follows up.")
                              .arg(index),
                          double(index), double(index) + 1, false});
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the view goes first, while the feed, window and
    // engine it uses still exist.
    QQmlEngine engine;
    QQuickWindow window;
    MeetingLiveTranscriptFeed feed;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(LiveTranscriptView, DrawsNothingWhileOffAndTheMessageWhileThereAreNoTurns)
{
    settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->implicitHeight(), 0);

    const QString sentence = MeetingLiveTranscriptStatus::unavailableMessage();
    feed.update({}, MeetingLiveTranscriptStatus::unavailable(sentence));
    settle();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(shows("liveTranscriptHeader"));
    EXPECT_EQ(item("liveTranscriptHeaderStatus")->property("text").toString(), QString());
    ASSERT_TRUE(shows("liveTranscriptMessage"));
    EXPECT_EQ(item("liveTranscriptMessage")->property("text").toString(), sentence);
    EXPECT_FALSE(shows("liveTranscriptArea"));

    feed.update({}, MeetingLiveTranscriptStatus::paused());
    settle();
    EXPECT_EQ(item("liveTranscriptHeaderStatus")->property("text").toString(), QStringLiteral("Paused"));
}

TEST_F(LiveTranscriptView, FollowsTheBottomUntilTheUserScrollsUpAndLatestBringsItBack)
{
    feed.update(turns(12), MeetingLiveTranscriptStatus::live());
    settle();
    QQuickItem* area = item("liveTranscriptArea");
    QQuickItem* scroll = item("liveTranscriptScroll");
    ASSERT_TRUE(area && scroll);
    // Guards the checks below: with over 300 of content in an area of 112, a contentY of 40 is far
    // from the end, well beyond the 14 pt that would count as following.
    ASSERT_GT(scroll->property("contentHeight").toDouble(), 300);
    EXPECT_EQ(area->height(), 112);
    EXPECT_EQ(area->property("fade").toDouble(), 12);
    // Computed anew on each call, because the content grows during the test.
    auto bottom = [&] { return scroll->property("contentHeight").toDouble() - scroll->height(); };
    EXPECT_NEAR(scroll->property("contentY").toDouble(), bottom(), 0.5);
    EXPECT_FALSE(shows("liveTranscriptLatest"));
    // The picture is for a person to look at; nothing compares it.
    window.grabWindow().save(QStringLiteral("live-transcript-view.png"));

    // The user scrolls up; new turns arrive and the view stays put.
    scroll->setProperty("contentY", 40.0);
    settle();
    EXPECT_TRUE(shows("liveTranscriptLatest"));
    // Sixteen turns are the same twelve plus four at the end. That is below the limit of 30, so
    // nothing drops off the front and contentY can stay at exactly 40.
    feed.update(turns(16), MeetingLiveTranscriptStatus::live());
    settle();
    EXPECT_EQ(scroll->property("contentY").toDouble(), 40.0);
    EXPECT_TRUE(shows("liveTranscriptLatest"));

    QQuickItem* latest = item("liveTranscriptLatest");
    const QPointF centre = latest->mapToScene({latest->width() / 2, latest->height() / 2});
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    // The jump is animated, so the position is waited for. settle() then lets the animation stop
    // before the button is checked.
    ASSERT_TRUE(test::pumpUntil([&] { return std::abs(scroll->property("contentY").toDouble() - bottom()) < 0.5; }));
    settle();
    EXPECT_FALSE(shows("liveTranscriptLatest"));

    // While following, new words bring the newest turn into view.
    feed.update(turns(20), MeetingLiveTranscriptStatus::live());
    ASSERT_TRUE(test::pumpUntil([&] { return std::abs(scroll->property("contentY").toDouble() - bottom()) < 0.5; }));
    EXPECT_FALSE(shows("liveTranscriptLatest"));
}

TEST_F(LiveTranscriptView, AShortListGetsTheSmallestAreaWithoutAFade)
{
    QList<MeetingLiveLine> lines = {{"microphone-0", MeetingAudioTrack::microphone, "Hi", 0, 1, false}};
    feed.update(lines, MeetingLiveTranscriptStatus::live());
    settle();
    QQuickItem* area = item("liveTranscriptArea");
    ASSERT_TRUE(area);
    // One short turn still gets the minimum height of 16, and since it doesn't overflow there is
    // nothing to fade.
    EXPECT_EQ(area->height(), 16);
    EXPECT_EQ(area->property("fade").toDouble(), 0);
}

} // namespace
