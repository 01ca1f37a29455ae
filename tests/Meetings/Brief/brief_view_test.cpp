/*
 * Shows the brief panel in a QML window over a fake store and reads it back through the names and
 * properties of its items. A brief goes in as a QVariant; a click comes out either as a posted
 * notification or as a call in the store's log. The model behind the open actions is also driven
 * alone, without a window, to check how its rows change from one brief to the next.
 */
#include "Core/NotificationCenter.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Brief/MeetingBriefModel.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "tests/Meetings/Brief/BriefFixtures.h"
#include "tests/Meetings/LongTextMeeting.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QQuickItem>
#include <QTest>

namespace korvel {
namespace {

using namespace test;

using korvel::test::u;

// The brief panel in a window on the offscreen platform, over a fake store.
class BriefView : public ::testing::Test {
protected:
    // A QML warning raised during a test fails it here, even when the checks in its body passed.
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    // Has to run before find or visibleTexts, since both search from the view set here.
    void show(const MeetingBrief& brief)
    {
        view = quick.show("import Korvel.Meetings.Brief\nMeetingBriefView { width: 320 }",
                          {{"store", quick.object(&store)}, {"brief", QVariant::fromValue(brief)}}, {320, 600});
        ASSERT_TRUE(view) << quick.warnings.join(QLatin1Char('\n')).toStdString();
    }
    QList<QQuickItem*> find(const char* name) const { return namedItems(view, u(name)); }
    // Skips hidden items, so an item that exists but isn't shown doesn't count as text on the
    // panel. The order is the one find gives, and the tests compare it with the order of the rows.
    QStringList visibleTexts(const char* name) const
    {
        QStringList out;
        for (QQuickItem* item : find(name))
            if (item->isVisible())
                out << item->property("text").toString();
        return out;
    }

    // Stands before store, which is constructed from it: members are built in the order they are
    // declared.
    QStringList log;
    FakeMeetingStore store{log};
    test::QuickView quick;
    QQuickWindow& window = quick.window;
    QQuickItem* view = nullptr;
};

// A previous meeting whose notes run to tens of thousands of characters: the brief lays out
// no more of them than it can show.
TEST_F(BriefView, LongTextsAreDrawnCut)
{
    // The brief is filled by hand instead of through MeetingBrief::make, so the long points and
    // the long action reach the panel as they are.
    const MeetingRecord previous = longTextMeeting();
    MeetingBrief brief;
    brief.previous = previous;
    brief.points = previous.summary->overview;
    const MeetingActionItem& action = previous.summary->actionItems.front();
    brief.openActions = {MeetingBrief::OpenAction{previous.id, action, action.owner}};
    show(brief);
    // One visible action proves that the panel laid out its content; on an empty panel the next
    // check would pass without testing the cut.
    EXPECT_EQ(visibleTexts("briefActionText").size(), 1);
    EXPECT_EQ(textsLongerThan(view, kDrawnTextLength + 200), QStringList());
}

TEST_F(BriefView, OpenNotesPostsOnceAndTickingUsesTheActionsOwnMeeting)
{
    // One action has an owner, the other a due text, and they come from different meetings, so a
    // detail or an id taken from the wrong row shows up below.
    MeetingActionItem owned = actionItem(u("a1"));
    owned.owner = u("Ann");
    MeetingActionItem older = actionItem(u("b1"));
    older.dueText = u("Friday");
    const QList<MeetingRecord> records = {seriesMeeting(1, {owned}), seriesMeeting(8, {older})};
    MeetingBrief brief = *MeetingBrief::make(weeklySync(), records, kBriefNow);
    brief.points = {insight(u("p1"), u("<b>x</b>"))};

    QList<QVariant> opened;
    QObject context;
    // Keeps each posted object, so a second post would show in the count.
    NotificationCenter::shared().observe(kOpenMeetingNotification, &context,
                                         [&](const QVariant& object) { opened << object; });
    show(brief);

    EXPECT_EQ(visibleTexts("briefActionText"), (QStringList{u("Do a1"), u("Do b1")}));
    EXPECT_EQ(visibleTexts("briefActionDetail"), (QStringList{u("Ann"), u("Friday")}));
    EXPECT_TRUE(visibleTexts("briefTranscriptText").isEmpty());

    // The point's markup shows as its characters, as wide as the plain text.
    QQuickItem* point = find("briefPoint").value(0);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->property("text").toString(), u("<b>x</b>"));
    const QFontMetricsF metrics(point->property("font").value<QFont>());
    // Read as markup the text would shrink to a single x and be much narrower. The 1 leaves room
    // for rounding.
    EXPECT_GE(point->property("contentWidth").toReal(), metrics.horizontalAdvance(u("<b>x</b>")) - 1);

    // Raises the signal directly, so neither the pointer's position nor the window's focus
    // matters.
    QMetaObject::invokeMethod(find("briefOpenNotesButton").value(0), "clicked");
    ASSERT_TRUE(pumpUntil([&] { return !opened.isEmpty(); }));
    // pumpUntil returns at the first post; delivering what is still queued gives a second one the
    // chance to arrive before the count.
    deliverPostedCalls();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().value<QUuid>(), records[0].id);

    const auto ticks = find("briefCompleteButton");
    ASSERT_EQ(ticks.size(), 2);
    // The second button belongs to b1 of the older meeting, so the store has to be given the id of
    // records[1], not that of the latest meeting.
    QMetaObject::invokeMethod(ticks[1], "clicked");
    EXPECT_EQ(store.calls, QStringList{u("toggleActionItem %1 b1").arg(store.title(records[1].id))});
}

// The brief made again after an action was ticked off loses that row; the other keeps its own.
TEST(MeetingBriefModel, ANewBriefChangesTheRowsOneByOne)
{
    MeetingRecord meeting = seriesMeeting(1, {actionItem(u("a1")), actionItem(u("a2"))});
    MeetingBriefModel model;
    model.setBrief(QVariant::fromValue(*MeetingBrief::make(weeklySync(), {meeting}, kBriefNow)));
    // Checks the model's signals and rows at each change that follows, and aborts at the first
    // that don't agree.
    QAbstractItemModelTester tester(model.openActions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.openActions()->count(), 2);
    EXPECT_EQ(model.openActions()->value(1, "text"), u("Do a2"));

    // A persistent index survives only if the model announces the removal of the row above it: a2
    // then moves from row 1 to row 0. A reset would make the index invalid.
    const QPersistentModelIndex kept(model.openActions()->index(1));
    QSignalSpy resets(model.openActions(), &QAbstractItemModel::modelReset);
    meeting.summary->actionItems[0].isCompleted = true;
    model.setBrief(QVariant::fromValue(*MeetingBrief::make(weeklySync(), {meeting}, kBriefNow)));
    ASSERT_EQ(model.openActions()->count(), 1);
    EXPECT_EQ(kept.row(), 0);
    EXPECT_EQ(resets.count(), 0);
    // An empty QVariant means no brief and clears both lists.
    model.setBrief({});
    EXPECT_EQ(model.openActions()->count(), 0);
    EXPECT_EQ(model.points()->count(), 0);
}

TEST_F(BriefView, ABriefWithoutPointsOrActionsShowsTheTranscriptSentenceOnly)
{
    // Without a summary there are no points or actions to take, yet make still returns a brief.
    MeetingRecord record = seriesMeeting(1);
    record.summary.reset();
    show(*MeetingBrief::make(weeklySync(), {record}, kBriefNow));
    const QStringList sentence = visibleTexts("briefTranscriptText");
    ASSERT_EQ(sentence.size(), 1);
    // Compares only the ending; the date before it is covered by the text tests, which fix locale
    // and time zone.
    EXPECT_TRUE(sentence.front().endsWith(u(" is ready to review."))) << sentence.front().toStdString();
    EXPECT_TRUE(find("briefPoint").isEmpty());
    EXPECT_TRUE(find("briefCompleteButton").isEmpty());
}

} // namespace
} // namespace korvel
