/*
 * Checks the display rules for action items and the model behind the sheet that turns one into a
 * reminder. The rules are plain functions, tested with tables of inputs and expected texts. The
 * sheet tests run on a real folder of reminder lists: saving goes from the model through a fake
 * meeting store into the real reminders store, and the result is read back from disk. Loading and
 * writing finish later than the calls that start them, so the tests pump events until the store is
 * idle before they look.
 */
#include "Core/NotificationCenter.h"
#include "Meetings/Detail/ActionItems/MeetingActionRules.h"
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersNotifications.h"
#include "Platform/Calendar/VdirTodos.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/Meetings/Detail/ActionItemFixtures.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/NoFolderChooser.h"
#include "tests/support/VdirRemindersParts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace korvel {
namespace {

using namespace korvel::test;
using State = RemindersConnectionState;
using Linked = LocalRemindersStore::LinkedReminderState;

using NoChooser = korvel::test::NoFolderChooser;

using test::action;

// Keeps the order of the items, so comparing the result checks the order of rows as well as which
// ones are listed.
QStringList ids(const QList<MeetingActionItem>& items)
{
    QStringList result;
    for (const MeetingActionItem& item : items)
        result << item.id;
    return result;
}

TEST(MeetingActionRules, ProgressRowsAndDismissedToggle)
{
    // 2 of 5 visible done, one more dismissed.
    const QList<MeetingActionItem> mixed{action("a", true, false), action("b", false, false), action("x", true, true),
                                         action("c", true, false), action("d", false, false),
                                         action("e", false, false)};
    // One of these is completed, but with no visible item there is no progress text at all rather
    // than "0 of 0 done".
    const QList<MeetingActionItem> allDismissed{action("a", false, true), action("b", true, true),
                                                action("c", false, true)};
    // In `mixed`, x is both completed and dismissed: it counts neither as done nor towards the
    // total, and when shown it returns to its own place between b and c. Without dismissed items
    // the toggle text is empty.
    const struct {
        const char* name;
        QList<MeetingActionItem> items;
        bool showsDismissed;
        std::optional<QString> progress;
        QStringList rows;
        QString toggle;
    } cases[] = {
        {"hidden", mixed, false, QStringLiteral("2 of 5 done"), {"a", "b", "c", "d", "e"}, QStringLiteral("Show 1 dismissed")},
        {"shown", mixed, true, QStringLiteral("2 of 5 done"), {"a", "b", "x", "c", "d", "e"}, QStringLiteral("Hide dismissed")},
        {"all dismissed", allDismissed, false, std::nullopt, {}, QStringLiteral("Show 3 dismissed")},
        {"none dismissed", {action("a", false, false)}, false, QStringLiteral("0 of 1 done"), {"a"}, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(meetingActionProgressText(c.items), c.progress) << c.name;
        EXPECT_EQ(ids(meetingListedActions(c.items, c.showsDismissed)), c.rows) << c.name;
        EXPECT_EQ(meetingDismissedToggleText(c.items, c.showsDismissed), c.toggle) << c.name;
    }
}

TEST(MeetingActionRules, OwnerChipAndDueChip)
{
    MeetingRecord meeting;
    meeting.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ada")}};
    // The owner text wins over the linked speaker. A speaker ID alone is looked up in the
    // meeting's speakers, so speaker-1 becomes Ada. With neither there is no label, and the dot
    // falls back to the speaker kind.
    const struct {
        const char* name;
        std::optional<QString> owner;
        std::optional<QString> speaker;
        std::optional<QString> label;
        MeetingOwnerDot dot;
    } cases[] = {
        {"owner text", QStringLiteral("Grace"), QStringLiteral("speaker-1"), QStringLiteral("Grace"), MeetingOwnerDot::secondary},
        {"speaker only", std::nullopt, QStringLiteral("speaker-1"), QStringLiteral("Ada"), MeetingOwnerDot::speaker},
        {"neither", std::nullopt, std::nullopt, std::nullopt, MeetingOwnerDot::speaker},
    };
    for (const auto& c : cases) {
        MeetingActionItem item = action("a", false, false);
        item.owner = c.owner;
        item.ownerSpeakerID = c.speaker;
        EXPECT_EQ(meeting.actionOwnerName(item), c.label) << c.name;
        EXPECT_EQ(meetingOwnerDot(item), c.dot) << c.name;
    }
    // A blank owner text still takes the secondary dot.
    MeetingActionItem blank = action("a", false, false);
    // A null QString still makes the optional hold a value, and the dot depends on that, not on
    // the text being filled.
    blank.owner = QString();
    blank.ownerSpeakerID = QStringLiteral("speaker-1");
    EXPECT_EQ(meetingOwnerDot(blank), MeetingOwnerDot::secondary);

    // The first pair has no due text and the second holds an empty one; both mean that no chip is
    // shown.
    for (const auto& [due, shown] : {std::pair{std::optional<QString>(), false}, {QString(), false},
                                     {QStringLiteral("Friday"), true}}) {
        MeetingActionItem item = action("a", false, false);
        item.dueText = due;
        EXPECT_EQ(meetingActionHasDue(item), shown) << due.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST(MeetingActionRules, ReminderStatus)
{
    // The four answers the reminders store can give for a linked reminder. The cases below also
    // use an identifier that is not in this map and an empty map.
    const MeetingLinkedStates states{{QStringLiteral("done"), Linked::present(true)},
                                     {QStringLiteral("open"), Linked::present(false)},
                                     {QStringLiteral("gone"), Linked{Linked::Case::missing}},
                                     {QStringLiteral("off"), Linked{Linked::Case::unavailable}}};
    const char* connect = "Connect Reminders to check its status.";
    // Adding is offered only without a link or when the linked reminder is known to be missing. A
    // state that is unavailable or simply not known keeps the link and asks to connect, so a
    // reminder that may still exist is not offered a second time.
    const struct {
        std::optional<QString> identifier;
        MeetingLinkedStates states;
        const char* text;
        bool offersAdd;
        const char* symbol;
        const char* help;
    } cases[] = {
        {std::nullopt, states, "Remind me", true, "plus", ""},
        {QStringLiteral("gone"), states, "Remind me again", true, "plus", ""},
        {QStringLiteral("done"), states, "Completed in Reminders", false, "checkmark", ""},
        {QStringLiteral("open"), states, "In Reminders", false, "checkmark", ""},
        {QStringLiteral("off"), states, "Reminder linked", false, "link", connect},
        {QStringLiteral("unknown"), states, "Reminder linked", false, "link", connect},
        {QStringLiteral("open"), {}, "Reminder linked", false, "link", connect},
    };
    for (const auto& c : cases) {
        MeetingActionItem item = action("a", false, false);
        item.reminderIdentifier = c.identifier;
        const MeetingReminderStatus status = meetingReminderStatus(item, c.states);
        EXPECT_EQ(meetingReminderStatusText(status), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(meetingReminderStatusOffersAdd(status), c.offersAdd) << c.text;
        EXPECT_EQ(meetingReminderStatusSymbol(status), QString::fromLatin1(c.symbol)) << c.text;
        EXPECT_EQ(meetingReminderStatusHelp(status), QString::fromUtf8(c.help)) << c.text;
    }
}

TEST(MeetingActionRules, StartTimeDefaultListAndAddEnablement)
{
    const ReferenceDate now{800'000'000};
    const ReferenceDate due{800'100'000};
    const ReferenceDate alarm{800'050'000};
    // The alarm wins over the due date, although it is the earlier of the two here. With neither,
    // the time is switched off but still starts one hour after now, so the picker has a value to
    // show when it is turned on.
    const struct {
        const char* name;
        std::optional<ReferenceDate> due, alarm;
        bool on;
        ReferenceDate start;
    } starts[] = {
        {"none", std::nullopt, std::nullopt, false, now.addingSeconds(3600)},
        {"due only", due, std::nullopt, true, due},
        {"both", due, alarm, true, alarm},
    };
    for (const auto& c : starts) {
        MeetingReminderDraft draft;
        draft.dueDate = c.due;
        draft.alarmDate = c.alarm;
        EXPECT_EQ(meetingReminderStartsWithTime(draft), c.on) << c.name;
        EXPECT_EQ(meetingReminderStartTime(draft, now), c.start) << c.name;
    }

    const std::vector<ReminderList> writable{{QStringLiteral("work"), QStringLiteral("Work"), true},
                                             {QStringLiteral("home"), QStringLiteral("Home"), true}};
    // The wanted list is kept if it is writable. One that is not, such as archive, or an empty one
    // gives way to the default list, and with no lists and no default the result is empty.
    EXPECT_EQ(meetingReminderChosenList(QStringLiteral("home"), writable, QStringLiteral("work")), "home");
    EXPECT_EQ(meetingReminderChosenList(QStringLiteral("archive"), writable, QStringLiteral("work")), "work");
    EXPECT_EQ(meetingReminderChosenList(QString(), writable, QStringLiteral("work")), "work");
    EXPECT_EQ(meetingReminderChosenList(QStringLiteral("home"), {}, QString()), "");

    // Each failing row breaks one condition of the "ready" row, so all of them are required: a
    // connected state, a writable list, a chosen list and a title that is not just whitespace. A
    // chosen ID does not help when no list is writable.
    const struct {
        const char* name;
        State state;
        bool hasList;
        const char* listID;
        const char* title;
        bool enabled;
    } adds[] = {
        {"ready", State::connected, true, "work", "Send the deck", true},
        {"spaces around", State::connected, true, "work", "  Send the deck \n", true},
        {"blank title", State::connected, true, "work", " \t\n ", false},
        {"no list chosen", State::connected, true, "", "Send the deck", false},
        {"no writable list", State::connected, false, "work", "Send the deck", false},
        {"disconnected", State::disconnected, true, "work", "Send the deck", false},
        {"connecting", State::connecting, true, "work", "Send the deck", false},
        {"denied", State::denied, true, "work", "Send the deck", false},
    };
    for (const auto& c : adds)
        EXPECT_EQ(meetingReminderCanAdd(c.state, c.hasList, QString::fromLatin1(c.listID), QString::fromUtf8(c.title)),
                  c.enabled)
            << c.name;
}

// The sheet on a real vdir folder of lists "work" and "archive" (read-only).
class ReminderReviewTest : public ::testing::Test {
protected:
    // The lists and the folder setting are in place before the reminders store is created on them.
    // The archive list is read-only only because of the ArchiveReadOnlyTodos part; on disk it is
    // written the same way as work.
    ReminderReviewTest()
    {
        root = home.path() + QStringLiteral("/reminders");
        writeCalendar(root, QStringLiteral("work"), QStringLiteral("Work"));
        writeCalendar(root, QStringLiteral("archive"), QStringLiteral("Archive"));
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
        reminders = std::make_unique<LocalRemindersStore>(
            vdirRemindersParts(defaults, std::make_unique<NoChooser>(), berlin(), std::make_unique<ArchiveReadOnlyTodos>()));
        // Joins the fake meeting store to the real reminders store: a save asked of the former
        // creates a reminder in the latter, and a refusal comes back as false.
        store.savesReminder = [this](const MeetingReminderDraft& draft) {
            return reminders->createReminder(draft.title, draft.listID, draft.dueDate, draft.alarmDate).has_value();
        };
    }

    // Opens the sheet on a store that has loaded, since the model needs writable lists to pick a
    // default from. The second wait covers loading that appeared() may start. The checks are
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<MeetingReminderReviewModel> review(MeetingReminderDraft draft, bool showsOption = false)
    {
        EXPECT_TRUE(pumpUntil([&] { return !reminders->isLoading() && !reminders->writableLists().empty(); }));
        auto model = std::make_unique<MeetingReminderReviewModel>(store.actions(), *reminders, std::move(draft), showsOption,
                                                                  clock);
        model->appeared();
        EXPECT_TRUE(pumpUntil([&] { return !reminders->isLoading(); }));
        return model;
    }

    // Reads the folder itself rather than asking the store, so a pending write has to be finished
    // before this can see it.
    std::vector<TodoItem> saved() const { return scanTodos(root, berlin()).items; }

    // Members are destroyed in reverse order, so the reminders store goes before the defaults it
    // was built on and before its folder. `log` has to precede `store`, which is constructed with
    // it.
    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    std::unique_ptr<LocalRemindersStore> reminders;
    QStringList log;
    FakeMeetingStore store{log};
    ManualClock clock{berlinTime(2026, 3, 10, 8, 0)};
};

TEST_F(ReminderReviewTest, SavesThePickedTimeAsDueAndAlarmOrNeither)
{
    // The picked time differs from the draft's, so a draft date that was left in place would show
    // up in the checks.
    const ReferenceDate draftDue = berlinTime(2026, 3, 12, 17, 0);
    const ReferenceDate picked = berlinTime(2026, 3, 11, 9, 30);
    for (const bool on : {true, false}) {
        MeetingReminderDraft draft;
        draft.title = on ? QStringLiteral("  With time ") : QStringLiteral("Without time");
        draft.dueDate = draftDue;
        draft.alarmDate = draftDue;
        auto model = review(draft);
        EXPECT_EQ(model->listID(), "work") << "the default list replaces an empty one";
        EXPECT_TRUE(model->hasDueDate());
        model->setHasDueDate(on);
        // The time is set in both rounds. With the switch off it must neither turn the switch back
        // on nor reach the saved reminder.
        model->setDueDate(picked);
        QSignalSpy closes(model.get(), &MeetingReminderReviewModel::closeRequested);
        ASSERT_TRUE(model->save()) << on;
        EXPECT_EQ(closes.size(), 1);
        EXPECT_EQ(model->draft().dueDate, on ? std::optional(picked) : std::nullopt);
        EXPECT_EQ(model->draft().alarmDate, model->draft().dueDate);
    }
    // save() returns before the file is written, so both writes are awaited here, once, before the
    // folder is scanned.
    ASSERT_TRUE(pumpUntil([&] { return !reminders->isWriting(); }));
    std::map<QString, TodoItem> byTitle;
    for (const TodoItem& item : saved())
        byTitle[item.title.value_or(QString())] = item;
    // Checked before the lookups below, because operator[] on a map would insert an empty item for
    // a missing title. Finding "With time" also shows that the spaces around the typed title were
    // removed.
    ASSERT_EQ(byTitle.count(QStringLiteral("With time")), 1u);
    ASSERT_EQ(byTitle.count(QStringLiteral("Without time")), 1u);
    const TodoItem& timed = byTitle[QStringLiteral("With time")];
    EXPECT_EQ(timed.dueDate, picked);
    ASSERT_EQ(timed.alarms.size(), 1u);
    EXPECT_EQ(timed.alarms[0].absoluteDate, picked);
    const TodoItem& untimed = byTitle[QStringLiteral("Without time")];
    EXPECT_EQ(untimed.dueDate, std::nullopt);
    EXPECT_TRUE(untimed.alarms.empty());
}

TEST_F(ReminderReviewTest, AFailedSaveKeepsTheSheetTheDraftAndShowsTheError)
{
    MeetingReminderDraft draft;
    draft.title = QStringLiteral("Archive me");
    auto model = review(draft);
    // Chosen after the sheet has appeared and picked its default, so the read-only list is still
    // selected when save() runs and the store refuses it.
    model->setListID(QStringLiteral("archive"));
    QSignalSpy closes(model.get(), &MeetingReminderReviewModel::closeRequested);
    EXPECT_FALSE(model->save());
    EXPECT_EQ(closes.size(), 0);
    EXPECT_FALSE(store.calls.contains(QStringLiteral("clearReminderDraft")));
    EXPECT_EQ(model->draft().title, "Archive me");
    EXPECT_EQ(model->error(), LocalRemindersStore::chooseWritableListMessage());
    EXPECT_TRUE(saved().empty());

    // Only cancelling clears the stored draft and asks to close. The failed save did neither, so
    // the single close request counted here is this one.
    model->cancel();
    EXPECT_TRUE(store.calls.contains(QStringLiteral("clearReminderDraft")));
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(ReminderReviewTest, KeepsAWritableListAndReplacesOneThatStopsBeingWritable)
{
    writeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
    // A list added on disk is picked up by a refresh, so the sheet must not open before the store
    // reports both lists.
    reminders->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return reminders->writableLists().size() == 2; }));
    MeetingReminderDraft draft;
    draft.title = QStringLiteral("Call");
    draft.listID = QStringLiteral("home");
    auto model = review(draft);
    // Aborts the test as soon as the list model breaks the rules of Qt item models, for instance
    // while rows are removed.
    QAbstractItemModelTester tester(model->writableListOptions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->listID(), "home");
    EXPECT_EQ(model->listTitle(), "Home");
    EXPECT_EQ(model->writableListOptions()->count(), 2);
    EXPECT_TRUE(model->canAdd());

    // The list picker's rows follow: the gone list leaves, the other stays in place.
    const QPersistentModelIndex work(model->writableListOptions()->index(model->writableListOptions()->rowOf("work")));
    QSignalSpy resets(model->writableListOptions(), &QAbstractItemModel::modelReset);
    QDir(root + QStringLiteral("/home")).removeRecursively();
    reminders->refreshAuthorizationAndReminders();
    // The chosen list no longer exists, so the model falls back to the default list without any
    // call on the model itself.
    EXPECT_TRUE(pumpUntil([&] { return model->listID() == QStringLiteral("work"); }));
    EXPECT_EQ(model->listTitle(), "Work");
    EXPECT_EQ(model->writableListOptions()->count(), 1);
    EXPECT_TRUE(work.isValid());
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ReminderReviewTest, TheRailOptionPostsOnceAfterASuccessfulSave)
{
    const QString path = home.path() + QStringLiteral("/settings.json");
    JsonFileUserDefaults settings(path);
    KorvelPreferences preferences(settings);
    // Starts from disabled, so finding the module enabled at the end can only come from the
    // observer below.
    preferences.setEnabled(false, QStringLiteral("reminders"));
    QObject context;
    QStringList order;
    // The shell's observer.
    NotificationCenter::shared().observe(kShowRemindersNotification, &context, [&](const QVariant&) {
        order << QStringLiteral("posted");
        preferences.setEnabled(true, QStringLiteral("reminders"));
    });

    // A post takes all three together: the option is shown, it is ticked and the save succeeds. In
    // the hidden row the tick is set and still has no effect.
    const struct {
        const char* name;
        bool shown, ticked, saves;
        int posts;
    } cases[] = {
        {"shown and ticked", true, true, true, 1},
        {"shown, unticked", true, false, true, 0},
        {"hidden", false, true, true, 0},
        {"save failed", true, true, false, 0},
    };
    for (const auto& c : cases) {
        order.clear();
        MeetingReminderDraft draft;
        draft.title = QStringLiteral("Post %1").arg(QString::fromLatin1(c.name));
        auto model = review(draft, c.shown);
        model->setShowInKorvel(c.ticked);
        // With no list in the draft the sheet picks work, where saving succeeds; the read-only
        // list makes the save fail.
        if (!c.saves)
            model->setListID(QStringLiteral("archive"));
        EXPECT_EQ(model->save(), c.saves) << c.name;
        // Only an expected post is waited for. The processEvents() after it lets a second or
        // unwanted post arrive too, so the count below would catch it.
        if (c.posts > 0) {
            EXPECT_TRUE(pumpUntil([&] { return !order.isEmpty(); })) << c.name;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(order.count(QStringLiteral("posted")), c.posts) << c.name;
    }
    settings.flush(); // the file is written on a worker
    // A second object on the same path reads what reached the disk, not what the first one holds
    // in memory.
    JsonFileUserDefaults reopened(path);
    EXPECT_TRUE(KorvelPreferences(reopened).enabledIDs().contains(QStringLiteral("reminders")));
}

} // namespace
} // namespace korvel
