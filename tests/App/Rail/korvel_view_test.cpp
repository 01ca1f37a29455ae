#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRailView.h"
#include "tests/App/Rail/RailFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/App/Model/FakeStores.h"
#include "Meetings/Export/MeetingNotesExportFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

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

// A ready meeting with notes, an action item and a section.
MeetingRecord plannedMeeting()
{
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
    MeetingTranscriptSegment said;
    said.id = QStringLiteral("microphone-1");
    said.text = QStringLiteral("We agreed on the plan");
    said.end = 4;
    meeting.transcript = {said};
    return meeting;
}

// Opens the capture module's Meetings tab and expands the fixture's only meeting.
void openMeetingDetail(KorvelViewFixture& f)
{
    f.state().reveal(false);
    f.state().open(QStringLiteral("recorder"));
    f.settle();
    QMetaObject::invokeMethod(f.find(QStringLiteral("tabMeetings")), "clicked");
    QCoreApplication::processEvents();
    QQuickItem* row = f.find(QStringLiteral("meetingRow"));
    ASSERT_TRUE(row);
    QMetaObject::invokeMethod(row, "open");
    QCoreApplication::processEvents();
}

TEST(KorvelView, TheMeetingsTabOpensARecordInItsDetailView)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    const MeetingRecord meeting = plannedMeeting();
    f.stores->meetings.setRecords({meeting});
    openMeetingDetail(f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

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

// The detail view the rail shows carries the options menu and the application's services:
// each item reaches the clipboard, the mail composer and a written file.
TEST(KorvelView, TheDetailViewsOptionsMenuCopiesSharesAndExports)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    const MeetingRecord meeting = plannedMeeting();
    f.stores->meetings.setRecords({meeting});
    f.stores->meetings.exports = [](const MeetingRecord& record, const QString& path) {
        writeMeetingNotesExport(record, path, true);
    };
    openMeetingDetail(f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QQuickItem* button = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        button = f.find(QStringLiteral("optionsButton"));
        return button && button->isVisible();
    })) << "the playback row ends with the options menu";

    const auto trigger = [&](const char* name) {
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem* item = nullptr;
        EXPECT_TRUE(test::pumpUntil([&] {
            item = f.find(QString::fromLatin1(name));
            return item && item->isVisible() && item->isEnabled();
        })) << name;
        if (item)
            QMetaObject::invokeMethod(item, "triggered");
        QCoreApplication::processEvents();
    };
    test::RecordingDetailOutlets& outlets = f.stores->detailOutlets;
    trigger("copyNotesItem");
    EXPECT_TRUE(outlets.clipboardText().contains(QStringLiteral("Agreed on the plan")));
    trigger("copyTranscriptItem");
    EXPECT_TRUE(outlets.clipboardText().contains(QStringLiteral("We agreed on the plan")));
    trigger("shareNotesItem");
    ASSERT_EQ(outlets.drafts.size(), 1);
    EXPECT_EQ(outlets.drafts.front().subject, QStringLiteral("Plan"));
    EXPECT_TRUE(outlets.drafts.front().body.contains(QStringLiteral("Agreed on the plan")));

    QTemporaryDir folder;
    f.stores->saveFile.answer = folder.filePath(QStringLiteral("Plan.md"));
    trigger("exportItem");
    ASSERT_EQ(f.stores->saveFile.requests.size(), 1);
    EXPECT_TRUE(f.stores->saveFile.requests.front().proposedPath.endsWith(QStringLiteral("/Plan.md")));
    QFile written(folder.filePath(QStringLiteral("Plan.md")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(markdown.contains(QStringLiteral("Agreed on the plan")));
    EXPECT_TRUE(markdown.contains(QStringLiteral("We agreed on the plan"))) << "with the transcript";
}

} // namespace
} // namespace korvel
