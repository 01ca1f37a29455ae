/*
 * Tests how a reminder window follows the draft in a store, and how the draft follows the window.
 * Each test gives the controller access to a SearchStore and a predicate for whether the reminders
 * module is on, then changes the draft and looks at the window the controller holds. Control also
 * runs the other way, as closing the window clears the draft. Some effects may arrive through
 * posted calls, so the tests deliver those before checks that depend on them. Two tests also pass
 * a factory, which puts a real review model behind the window's content.
 */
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

#include <QDir>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace korvel {
namespace {

// The drafts share one meeting and one action, so in the replacement test the title alone tells
// the first from the second.
MeetingReminderDraft draft(const QString& title)
{
    MeetingReminderDraft d;
    d.meetingID = test::searchUuid(1);
    d.actionID = QStringLiteral("a1");
    d.title = title;
    return d;
}

// Passes a null window on as a null root, so a missing window fails the caller's assertion instead
// of crashing the test.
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
    // Runs what the first window's closing may have queued. If that closing still cleared the
    // store, the second draft would be gone in the next check.
    test::deliverPostedCalls();
    ASSERT_TRUE(store.draft.has_value());
    EXPECT_EQ(store.draft->title, QStringLiteral("Book a room"));

    // Closing the window drops the draft.
    second->close();
    // Checked before posted calls are delivered: the close itself has to clear the draft and let
    // the window go.
    EXPECT_EQ(store.draft, std::nullopt);
    EXPECT_EQ(controller.window(), nullptr);
    // Empties the queue before the next draft is set, so nothing left from the closed window can
    // touch it.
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
        // True when the key should remove both window and draft. The last two rows pin the exact
        // combination: W needs Ctrl, and Escape must come without it.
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
        // Keys are sent only once the window is on screen; a null window stops the test here.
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
        // Set before the controller exists, so the controller has to show a draft it finds already
        // there, not just one that changes later.
        store.draft = draft(QStringLiteral("Send the memo"));
        MeetingReminderController controller(store.access(), [enabled] { return enabled; });
        ASSERT_NE(root(controller.window()), nullptr);
        EXPECT_EQ(root(controller.window())->property("showsKorvelOption"), !enabled);
    }
}

// Answers a folder request with no folder before chooseFolder returns, so no dialog opens and no
// test waits for a choice.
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
    // The factory keeps references to the meetings, the reminders and the offers. They are
    // declared before the controller and so outlive it.
    MeetingReminderController controller(store.access(), [] { return false; },
                                         [&](const MeetingReminderDraft& draft, bool showsKorvelOption) -> QObject* {
                                             offers << showsKorvelOption;
                                             return new MeetingReminderReviewModel(meetings.actions(), reminders, draft,
                                                                                   showsKorvelOption);
                                         });
    store.setDraft(draft(QStringLiteral("Send the memo")));
    QQuickItem* content = root(controller.window());
    ASSERT_NE(content, nullptr);
    // One entry means the factory ran once for this draft; it is true because the predicate says
    // the module is off.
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
    // Emits the button's signal by name, so the test depends on neither the pointer's position nor
    // the layout.
    QMetaObject::invokeMethod(cancel.front(), "clicked");
    // The model acts on the fake meetings, a different object from the store the controller
    // watches, so the recorded call is what can be checked here.
    EXPECT_TRUE(meetings.calls.contains(QStringLiteral("clearReminderDraft")));
}

// An hour typed into the reminder's time and added at once is the reminder's hour: by Return,
// which the window gives the sheet's default button, or by a click on "Add reminder", which
// takes no keys from the field.
TEST(MeetingReminderController, AnHourBeingTypedIsTheRemindersWhenItIsAddedAtOnce)
{
    test::TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/reminders");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/work")));
    MemoryUserDefaults defaults;
    // The folder has to be in the defaults before the refresh below, which looks for lists there.
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), folder);
    LocalRemindersStore reminders(test::vdirRemindersParts(defaults, std::make_unique<NoFolderChooser>()));
    reminders.refreshAuthorizationAndReminders();
    // Loading finishes while the event loop runs, so the test pumps until the store is done and
    // has a list that can be written to.
    ASSERT_TRUE(test::pumpUntil([&] { return !reminders.isLoading() && !reminders.writableLists().empty(); }));
    QStringList log;
    test::FakeMeetingStore meetings(log);
    std::optional<ReferenceDate> saved;
    // Keeps the due date handed over for saving and reports success.
    meetings.savesReminder = [&saved](const MeetingReminderDraft& added) {
        saved = added.dueDate;
        return true;
    };

    const struct {
        const char* name;
        std::function<void(QQuickView&)> add;
    } ways[] = {
        {"Return", [](QQuickView& window) { QTest::keyClick(&window, Qt::Key_Return); }},
        {"the button", [](QQuickView& window) {
             // With no such button, value(0) gives null and nothing is invoked, so the check for a
             // saved reminder fails instead of the test crashing.
             QMetaObject::invokeMethod(test::namedItems(root(&window), QStringLiteral("addReminderButton")).value(0),
                                       "clicked");
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Without this, the second way could pass on the date the first one saved.
        saved.reset();
        test::SearchStore store;
        MeetingReminderController controller(store.access(), [] { return true; },
                                             [&](const MeetingReminderDraft& draft, bool showsKorvelOption) -> QObject* {
                                                 return new MeetingReminderReviewModel(meetings.actions(), reminders,
                                                                                       draft, showsKorvelOption);
                                             });
        store.setDraft(draft(QStringLiteral("Send the memo")));
        QQuickView* window = controller.window();
        // Waits for an active window, not just a visible one, because keyboard focus in the hour
        // field depends on it.
        ASSERT_TRUE(window && QTest::qWaitForWindowActive(window));
        QObject* review = root(window)->property("review").value<QObject*>();
        ASSERT_TRUE(review);
        // A reminder without a due date has no time to edit; the hour field is expected to be
        // visible after this.
        review->setProperty("hasDueDate", true);
        const auto hour = test::namedItems(root(window), QStringLiteral("reminderTimeHour"));
        ASSERT_EQ(hour.size(), 1);
        ASSERT_TRUE(hour.front()->isVisible());
        hour.front()->forceActiveFocus(Qt::TabFocusReason);
        // Selects the old hour so that the digits replace it. Typed after an existing 09, they
        // would not leave the plain 17 asserted below.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, '1');
        QTest::keyClick(window, '7');
        ASSERT_EQ(hour.front()->property("text").toString(), QStringLiteral("17"));
        QDateTime expected = review->property("dueDate").toDateTime().toLocalTime();
        // Only the hour comes from the typing; day and minute stay the model's. A due date at
        // 09:40 becomes 17:40 with zero seconds.
        expected.setTime(QTime(17, expected.time().minute()));

        // The field still has the focus and nothing has confirmed the hour, so adding must itself
        // take over the typed 17.
        way.add(*window);
        ASSERT_TRUE(saved.has_value()) << "the reminder was added";
        // The expected time goes through ReferenceDate as well, so both sides carry the same
        // conversion.
        EXPECT_EQ(saved->toDateTime(), ReferenceDate::fromDateTime(expected).toDateTime());
    }
}

} // namespace
} // namespace korvel
