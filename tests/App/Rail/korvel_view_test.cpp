#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRailView.h"
#include "tests/App/Rail/RailFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/App/Model/FakeStores.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <functional>

namespace korvel {
namespace {

// The real rail window hosting the root view on the offscreen platform, over a rail of the
// fixture's model whose springs are stepped by hand.
struct KorvelViewFixture : test::RailsFixture {
    KorvelViewFixture()
    {
        preferences().update([](auto& v) { v.enabledIDs = {"calendar", "recorder", "notes", "media", "files"}; });
        server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true)};
        rails->refreshDisplays(false);
        // The pointer rests on the rail's strip, so the rail stays as the test sets it.
        moveTo(QPointF(1512 - 20, 491));
        window = std::make_unique<KorvelPanel>(server);
        window->hostRootView(*model, state(), rail("A").presentation());
        rail("A").presentation().attach(window.get());
    }
    KorvelRailState& state() const { return rail("A").state(); }
    // Lets the springs settle and the view catch up.
    void settle()
    {
        for (int i = 0; i < 400; ++i) {
            advance(1.0 / 120);
            frames.fire();
        }
        QCoreApplication::processEvents();
    }
    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> out;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name)
                out.append(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return out;
    }
    ~KorvelViewFixture() { rail("A").presentation().attach(nullptr); }
    QQuickItem* find(const QString& name) const
    {
        const QList<QQuickItem*> found = all(name);
        return found.isEmpty() ? nullptr : found.front();
    }
    std::unique_ptr<KorvelPanel> window;
};

TEST(KorvelView, LoadsWithOneItemPerModuleAndOpensAPanel)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    QQuickItem* strip = f.find(QStringLiteral("railStrip"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(f.all(QStringLiteral("shelfItem")).size(), 5);
    // Collapsed: the strip takes no input and is transparent.
    f.settle();
    EXPECT_FALSE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 0);

    f.state().reveal(false);
    f.settle();
    EXPECT_TRUE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 1);
    EXPECT_EQ(strip->property("tooltipText").toString(), QStringLiteral("Pull left to keep open"));

    f.state().open(QStringLiteral("notes"));
    f.settle();
    const QList<QQuickItem*> panels = f.all(QStringLiteral("modulePanel"));
    QQuickItem* notes = nullptr;
    for (QQuickItem* panel : panels)
        if (panel->isVisible())
            notes = panel;
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->property("moduleID").toString(), QStringLiteral("notes"));
    EXPECT_TRUE(notes->isEnabled());
    EXPECT_TRUE(notes->property("hasContent").toBool());
    EXPECT_EQ(strip->property("tooltipText").toString(), QString());

    // Every module's panel loads its own view; the back button closes the panel and
    // leaves the rail revealed.
    for (const QString& id : {QStringLiteral("calendar"), QStringLiteral("recorder"), QStringLiteral("media"),
                             QStringLiteral("files")}) {
        f.state().open(id);
        f.settle();
        QQuickItem* panel = nullptr;
        for (QQuickItem* candidate : f.all(QStringLiteral("modulePanel")))
            if (candidate->property("moduleID").toString() == id)
                panel = candidate;
        ASSERT_TRUE(panel) << id.toStdString();
        EXPECT_TRUE(panel->isVisible()) << id.toStdString();
        EXPECT_TRUE(panel->property("hasContent").toBool()) << id.toStdString();
    }
    // The capture module's view gets the Meetings tab.
    bool hostsMeetings = false;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        const QVariant content = item->property("meetingContent");
        hostsMeetings = hostsMeetings || (content.isValid() && !content.isNull() && content.value<QObject*>());
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(f.window->contentItem());
    EXPECT_TRUE(hostsMeetings);
    QQuickItem* back = nullptr;
    for (QQuickItem* button : f.all(QStringLiteral("panelBackButton")))
        if (button->isEnabled() && button->parentItem()->parentItem()->property("moduleID").toString() == "files")
            back = button;
    ASSERT_TRUE(back);
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_FALSE(f.state().selectedID().has_value());
    EXPECT_TRUE(f.state().isRevealed());
}

TEST(KorvelView, TheMeetingsTabOpensARecordInItsDetailView)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Plan");
    meeting.status = MeetingStatus::ready;
    meeting.duration = 600;
    meeting.microphoneFile = kMeetingMicrophoneFileName;
    meeting.notesRevision = kCurrentNotesRevision;
    meeting.summary = MeetingSummary{};
    meeting.summary->overview = {MeetingInsight{QStringLiteral("o1"), QStringLiteral("Agreed on the plan"), {}}};
    MeetingActionItem action;
    action.id = QStringLiteral("a1");
    action.text = QStringLiteral("Send the deck");
    meeting.summary->actionItems = {action};
    meeting.summary->sections = {MeetingNoteSection{QStringLiteral("s1"), QStringLiteral("Budget"),
                                                    {MeetingInsight{QStringLiteral("p1"), QStringLiteral("Costs"), {}}}}};
    f.stores->meetings.setRecords({meeting});
    f.state().reveal(false);
    f.state().open(QStringLiteral("recorder"));
    f.settle();
    QMetaObject::invokeMethod(f.find(QStringLiteral("tabMeetings")), "clicked");
    QCoreApplication::processEvents();
    QQuickItem* row = f.find(QStringLiteral("meetingRow"));
    ASSERT_TRUE(row);
    QMetaObject::invokeMethod(row, "open");
    QCoreApplication::processEvents();

    // The expanded record's detail view, with its playback row, notes, checklist and topics.
    for (const char* piece : {"notesTab", "playButton", "overviewSection", "actionRow", "topicCard"}) {
        EXPECT_TRUE(test::pumpUntil([&] {
            QQuickItem* item = f.find(QString::fromLatin1(piece));
            return item && item->isVisible();
        })) << piece;
    }
    QQuickItem* actionText = f.find(QStringLiteral("actionText"));
    ASSERT_TRUE(actionText);
    EXPECT_EQ(actionText->property("text").toString(), QStringLiteral("Send the deck"));

    // The now-playing bar sits under the panel while the record plays.
    QQuickItem* bar = nullptr;
    for (QQuickItem* accessory : f.all(QStringLiteral("moduleAccessory")))
        if (accessory->parentItem()->property("moduleID").toString() == QStringLiteral("recorder"))
            bar = accessory;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 0);
    f.stores->meetings.setPlaying(meeting.id, true);
    EXPECT_TRUE(test::pumpUntil([&] { return bar->height() > 0; }));
}

} // namespace
} // namespace korvel
