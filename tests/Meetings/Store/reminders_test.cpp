// Reminders made from action items, and action items that follow their linked reminders.

#include "tests/Meetings/Store/ProcessingFixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {

using State = RemindersStore::LinkedReminderState;

// Checks the link between action items and reminders in both directions: an item becomes a draft
// and then a linked reminder, and a linked reminder's state comes back as the item's tick. The
// fake reminders store publishes states and announces failed writes, and the tests compare the
// library in memory, current(), with the record on disk, saved(). Both meetings are seeded before
// the store is made, so they arrive through its load. Tests address items by position, so the
// order of the actions in SetUp matters.
class RemindersTest : public ProcessingTest {
protected:
    MeetingRecord newer;
    MeetingRecord older;

    void SetUp() override
    {
        newer = ready(QStringLiteral("Sync"),
                      notes(QStringLiteral("Budget."),
                            {action("free", "Send the budget"), action("present", "Book a room", false, QStringLiteral("rem-p")),
                             action("missing", "Call Bo", false, QStringLiteral("rem-m")),
                             action("unknown", "Ask Al", false, QStringLiteral("rem-u")),
                             action("unavailable", "Plan", false, QStringLiteral("rem-x")),
                             action("shared", "Shared item", false, QStringLiteral("rem-shared"))}));
        // Links the same reminder as the newer meeting's last item, which gives one reminder two
        // items to tick and two candidates for a lookup.
        older = ready(QStringLiteral("Retro"), notes(QStringLiteral("Retro."),
                                                     {action("old-shared", "Older item", false, QStringLiteral("rem-shared"))}),
                      60);
        seed({newer, older});
        makeStore();
    }
};

// Six items carry a link but only five identifiers are followed, because the two meetings share
// one. No state has been published yet, so the set must come from the loaded records.
TEST_F(RemindersTest, TheLibraryFollowsItsLinkedRemindersFromTheStart)
{
    EXPECT_EQ(reminderStore.followed,
              (std::set<QString>{QStringLiteral("rem-p"), QStringLiteral("rem-m"), QStringLiteral("rem-u"),
                                 QStringLiteral("rem-x"), QStringLiteral("rem-shared")}));
}

TEST_F(RemindersTest, OnlyAnItemWithoutALiveReminderGetsADraft)
{
    // With no states published yet, no linked item may get a new reminder.
    store->actions().addReminder(newer.id, QStringLiteral("missing"));
    EXPECT_FALSE(store->actions().reminderDraft());

    // Of the linked items only one reported as missing may get a new reminder. No entry, as for
    // rem-u, or a default state, as for rem-x, does not prove that the reminder is gone, and a
    // draft could then lead to a duplicate.
    reminderStore.states = {{QStringLiteral("rem-p"), State::present(false)},
                            {QStringLiteral("rem-m"), State::missing()},
                            {QStringLiteral("rem-x"), State{}}};
    const struct {
        const char* action;
        bool drafted;
    } cases[] = {{"free", true}, {"present", false}, {"missing", true}, {"unknown", false}, {"unavailable", false},
                 {"nothing-like-it", false}};
    for (const auto& c : cases) {
        // A draft left from the case before would make has_value() true for an item that got none.
        store->actions().clearReminderDraft();
        store->actions().addReminder(newer.id, QString::fromLatin1(c.action));
        EXPECT_EQ(store->actions().reminderDraft().has_value(), c.drafted) << c.action;
    }

    store->actions().addReminder(newer.id, QStringLiteral("free"));
    const MeetingReminderDraft draft = store->actions().reminderDraft().value();
    EXPECT_EQ(draft.meetingID, newer.id);
    EXPECT_EQ(draft.actionID, QStringLiteral("free"));
    EXPECT_EQ(draft.title, QStringLiteral("Send the budget"));
    EXPECT_EQ(draft.listID, QStringLiteral("errands"));
    EXPECT_FALSE(draft.dueDate);
    EXPECT_FALSE(draft.alarmDate);
}

TEST_F(RemindersTest, SavingLinksTheItemAndAFailureKeepsTheDraft)
{
    store->actions().addReminder(newer.id, QStringLiteral("free"));
    MeetingReminderDraft draft = store->actions().reminderDraft().value();
    draft.listID = QStringLiteral("read-only");
    // A refused save changes nothing in the library: the item stays unlinked and the draft stays
    // open, so the user can pick another list and save again.
    EXPECT_FALSE(store->actions().saveReminder(draft));
    EXPECT_TRUE(store->actions().reminderDraft());
    EXPECT_EQ(reminderStore.error(), QStringLiteral("Choose a writable reminders list."));
    EXPECT_FALSE(current(newer.id).summary->actionItems[0].reminderIdentifier);

    draft.listID = QStringLiteral("errands");
    EXPECT_TRUE(store->actions().saveReminder(draft));
    EXPECT_FALSE(store->actions().reminderDraft());
    // The link has to reach memory, disk and the set of followed reminders; without the last, a
    // later completion would never come back to this item.
    EXPECT_EQ(current(newer.id).summary->actionItems[0].reminderIdentifier, QStringLiteral("errands/reminder-1.ics"));
    EXPECT_EQ(saved(newer.id).summary->actionItems[0].reminderIdentifier, QStringLiteral("errands/reminder-1.ics"));
    EXPECT_TRUE(reminderStore.followed.count(QStringLiteral("errands/reminder-1.ics")));

    // Linked now, and its reminder present: the same draft cannot make a second one.
    reminderStore.states[QStringLiteral("errands/reminder-1.ics")] = State::present(false);
    // The draft is a copy held by the test, so clearing the store's own draft does not stop it.
    // The item's present state has to, and the count of created reminders stays at 1.
    EXPECT_FALSE(store->actions().saveReminder(draft));
    EXPECT_EQ(reminderStore.created.size(), 1);
}

// The reminders store answers at once and writes afterwards; a write that fails is announced.
TEST_F(RemindersTest, AReminderThatCouldNotBeWrittenIsUnlinkedAndItsDraftComesBack)
{
    store->actions().addReminder(newer.id, QStringLiteral("free"));
    const MeetingReminderDraft draft = store->actions().reminderDraft().value();
    ASSERT_TRUE(store->actions().saveReminder(draft));
    const QString identifier = current(newer.id).summary->actionItems[0].reminderIdentifier.value();
    ASSERT_FALSE(store->actions().reminderDraft());

    // The reason is set before the signal, because the signal carries only the identifier and
    // whether the write failed.
    reminderStore.failure = QStringLiteral("Couldn't save reminder-1.ics. No space left on device");
    emit reminderStore.reminderWriteFinished(identifier, true);
    EXPECT_FALSE(current(newer.id).summary->actionItems[0].reminderIdentifier);
    EXPECT_FALSE(saved(newer.id).summary->actionItems[0].reminderIdentifier);
    ASSERT_TRUE(store->actions().reminderDraft());
    // The same id shows that the saved draft was kept for this case, not built again from the
    // item.
    EXPECT_EQ(store->actions().reminderDraft()->id, draft.id);
    EXPECT_EQ(store->actions().reminderDraft()->title, draft.title);
    EXPECT_EQ(store->recording().errorMessage(), std::nullopt) << "the draft's sheet shows the reason";

    // Written after all: the link stays.
    ASSERT_TRUE(store->actions().saveReminder(draft));
    const QString second = current(newer.id).summary->actionItems[0].reminderIdentifier.value();
    emit reminderStore.reminderWriteFinished(second, false);
    EXPECT_EQ(current(newer.id).summary->actionItems[0].reminderIdentifier, second);
    EXPECT_FALSE(store->actions().reminderDraft());

    // A completion taken back shows the store's reason; the linked state brings the tick back.
    reminderStore.failure = QStringLiteral("This reminders list is read-only.");
    emit reminderStore.reminderWriteFinished(QStringLiteral("rem-p"), true);
    EXPECT_EQ(store->recording().errorMessage(), reminderStore.failure);
}

TEST_F(RemindersTest, ACompletionIsFollowedAndSavedOnce)
{
    // The revision counts changes to the records, so it shows whether a published state caused a
    // save.
    const qint64 before = store->recordKeeper().revision();
    // One tick changes, so the revision rises by exactly one. The missing reminder neither ticks
    // its item nor adds a save.
    reminderStore.publish({{QStringLiteral("rem-p"), State::present(true)}, {QStringLiteral("rem-m"), State::missing()}});
    EXPECT_TRUE(current(newer.id).summary->actionItems[1].isCompleted);
    EXPECT_FALSE(current(newer.id).summary->actionItems[2].isCompleted);
    EXPECT_EQ(store->recordKeeper().revision(), before + 1);
    EXPECT_TRUE(saved(newer.id).summary->actionItems[1].isCompleted);

    // Publishing the same states again changes no item and so must not write the library again.
    reminderStore.publish(reminderStore.states);
    EXPECT_EQ(store->recordKeeper().revision(), before + 1);

    // The tick follows the reminder both ways: reopening it there reopens the item here.
    reminderStore.publish({{QStringLiteral("rem-p"), State::present(false)}});
    EXPECT_FALSE(current(newer.id).summary->actionItems[1].isCompleted);
}

TEST_F(RemindersTest, AMeetingBeingDeletedIsLeftAlone)
{
    trashRefuses = true;
    store->list().deleteMeeting(newer);
    // Nothing is pumped after deleteMeeting(), so the deletion is still under way when the state
    // arrives. The shared reminder then ticks only the older meeting's item.
    reminderStore.publish({{QStringLiteral("rem-shared"), State::present(true)}});
    EXPECT_FALSE(current(newer.id).summary->actionItems[5].isCompleted);
    EXPECT_TRUE(current(older.id).summary->actionItems[0].isCompleted);
    // Lets the deletion finish before the test ends and its store goes away.
    ASSERT_TRUE(pumpUntil([&] { return store->list().deletingIDs().isEmpty(); }));
}

// Both meetings link rem-shared, and the newer one comes first in the library, so its item is
// named together with both titles. An identifier that no item carries gives no link.
TEST_F(RemindersTest, ALinkNamesTheFirstMeetingInLibraryOrder)
{
    EXPECT_EQ(store->actions().linkedAction(QStringLiteral("rem-shared")),
              (MeetingActionReminderLink{newer.id, QStringLiteral("shared"), QStringLiteral("Sync"), QStringLiteral("Shared item")}));
    EXPECT_EQ(store->actions().linkedAction(QStringLiteral("rem-none")), std::nullopt);
}

} // namespace
