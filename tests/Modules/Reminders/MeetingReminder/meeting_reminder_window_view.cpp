#include "Core/UserDefaults.h"
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/MeetingReminder/MeetingReminderController.h"
#include "tests/Meetings/Search/SearchFixtures.h"
#include "tests/Meetings/Search/SearchStore.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VdirRemindersParts.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace korvel {
namespace {

MeetingReminderDraft draft(const QString& title)
{
    MeetingReminderDraft d;
    d.meetingID = test::searchUuid(1);
    d.actionID = QStringLiteral("a1");
    d.title = title;
    return d;
}

QQuickItem* root(QQuickView* window) { return window ? window->rootObject() : nullptr; }

TEST(MeetingReminderController, ShowsReplacesAndClearsTheDraft)
{
    test::SearchStore store;
    MeetingReminderController controller(store.access(), [] { return false; });
    EXPECT_EQ(controller.window(), nullptr);

    store.setDraft(draft(QStringLiteral("Send the memo")));
    QQuickView* first = controller.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->title(), QStringLiteral("Add reminder"));
    EXPECT_EQ(first->size(), QSize(422, 530));
    EXPECT_TRUE(first->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(root(first)->property("draftTitle"), QStringLiteral("Send the memo"));

    // A second draft replaces the window; the old one's closing keeps the new draft.
    store.setDraft(draft(QStringLiteral("Book a room")));
    QQuickView* second = controller.window();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(root(second)->property("draftTitle"), QStringLiteral("Book a room"));
    test::deliverPostedCalls();
    ASSERT_TRUE(store.draft.has_value());
    EXPECT_EQ(store.draft->title, QStringLiteral("Book a room"));

    // Closing the window drops the draft.
    second->close();
    EXPECT_EQ(store.draft, std::nullopt);
    EXPECT_EQ(controller.window(), nullptr);
    test::deliverPostedCalls();

    // A draft dropped elsewhere closes the window.
    store.setDraft(draft(QStringLiteral("Call Ana")));
    ASSERT_NE(controller.window(), nullptr);
    store.setDraft(std::nullopt);
    EXPECT_EQ(controller.window(), nullptr);
}

// Escape and Ctrl+W close the window as its close button does, which cancels the draft; a
// key that closes nothing leaves both.
TEST(MeetingReminderController, EscapeAndCtrlWCancelTheDraft)
{
    const struct {
        const char* name;
        QKeyCombination key;
        bool cancels;
    } cases[] = {
        {"Escape", Qt::Key_Escape, true},
        {"Ctrl+W", Qt::ControlModifier | Qt::Key_W, true},
        {"W", Qt::Key_W, false},
        {"Ctrl+Escape", Qt::ControlModifier | Qt::Key_Escape, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        test::SearchStore store;
        MeetingReminderController controller(store.access(), [] { return false; });
        store.setDraft(draft(QStringLiteral("Send the memo")));
        QQuickView* window = controller.window();
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, each.key.key(), each.key.keyboardModifiers());
        test::deliverPostedCalls();
        EXPECT_EQ(controller.window() == nullptr, each.cancels);
        EXPECT_EQ(store.draft.has_value(), !each.cancels);
    }
}

TEST(MeetingReminderController, OffersTheRemindersModuleOnlyWhileItIsOff)
{
    for (const bool enabled : {false, true}) {
        test::SearchStore store;
        store.draft = draft(QStringLiteral("Send the memo"));
        MeetingReminderController controller(store.access(), [enabled] { return enabled; });
        ASSERT_NE(root(controller.window()), nullptr);
        EXPECT_EQ(root(controller.window())->property("showsKorvelOption"), !enabled);
    }
}

class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

TEST(MeetingReminderController, HostsTheReviewSheetForTheDraft)
{
    test::SearchStore store;
    QStringList log;
    test::FakeMeetingStore meetings(log);
    MemoryUserDefaults defaults;
    LocalRemindersStore reminders(test::vdirRemindersParts(defaults, std::make_unique<NoFolderChooser>()));
    QList<bool> offers;
    MeetingReminderController controller(store.access(), [] { return false; },
                                         [&](const MeetingReminderDraft& draft, bool showsKorvelOption) -> QObject* {
                                             offers << showsKorvelOption;
                                             return new MeetingReminderReviewModel(meetings.actions(), reminders, draft,
                                                                                   showsKorvelOption);
                                         });
    store.setDraft(draft(QStringLiteral("Send the memo")));
    QQuickItem* content = root(controller.window());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(offers, QList<bool>{true});
    const auto field = test::namedItems(content, QStringLiteral("reminderTitleField"));
    ASSERT_EQ(field.size(), 1);
    EXPECT_EQ(field.front()->property("text").toString(), QStringLiteral("Send the memo"));
    const auto option = test::namedItems(content, QStringLiteral("showInKorvelBox"));
    ASSERT_EQ(option.size(), 1);
    EXPECT_TRUE(option.front()->isVisible());

    // "Cancel" drops the store's draft, which closes the window.
    const auto cancel = test::namedItems(content, QStringLiteral("cancelReminderButton"));
    ASSERT_EQ(cancel.size(), 1);
    QMetaObject::invokeMethod(cancel.front(), "clicked");
    EXPECT_TRUE(meetings.calls.contains(QStringLiteral("clearReminderDraft")));
}

} // namespace
} // namespace korvel
