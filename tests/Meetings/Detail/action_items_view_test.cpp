/*
 * Loads the QML action list and the reminder review sheet offscreen and drives them by object
 * name, checking what is visible, which calls reach the fake meeting store, and what lands on the
 * clipboard or in a reminders folder. A test fills a record, gives it to the store and then loads
 * the QML; the lookup helpers search the item tree again on each call. The action list gets its
 * reminder states from a stub set by hand. The sheet works over a real reminders store in a
 * temporary folder, so its tests wait for loads and writes to end before they look at results. A
 * QML warning left in the view's list at teardown fails the test.
 */
#include "Meetings/Detail/ActionItems/MeetingActionItemsModel.h"
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersViewModel.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "Platform/Calendar/VdirTodos.h"
#include "Rendering/Design/Tokens/DockColors.h"
#include "tests/Meetings/Detail/ActionItemFixtures.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/NoFolderChooser.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/ScriptedSaveFileChooser.h"
#include "tests/support/VdirRemindersParts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace korvel {
namespace {

using namespace korvel::test;
using Linked = RemindersStore::LinkedReminderState;

// Linked reminder states set by hand.
class StatesOnlyReminders final : public RemindersStore {
public:
    // Does nothing, so the states change only through `setStates` or a direct write to `states`.
    void refreshAuthorizationAndReminders() override {}
    const std::vector<Reminder>& reminders() const override { return m_none; }
    RemindersConnectionState connectionState() const override { return RemindersConnectionState::connected; }
    bool isLoading() const override { return false; }
    const LinkedReminderStates& linkedReminderStates() const override { return states; }
    // Stores the map before emitting, because a directly connected listener reads
    // `linkedReminderStates()` during the signal and would otherwise still get the old map.
    void setStates(LinkedReminderStates value)
    {
        states = std::move(value);
        emit linkedReminderStatesChanged();
    }
    // Public so that a test can fill it before a view listens. Once the QML is loaded, go through
    // `setStates`, or no signal tells the rows to change.
    LinkedReminderStates states;

private:
    // Stays empty. `reminders()` returns a reference, so it needs an object that outlives the
    // call.
    std::vector<Reminder> m_none;
};

using NoChooser = korvel::test::NoFolderChooser;

using test::action;

// Fills the mail place in the services and drops each draft.
struct NoActionMail final : EmailComposer {
    void compose(const EmailDraft&) override {}
};

// A view of the detail module on the offscreen platform, over a fake meeting store; its copies
// go to the desktop clipboard.
class ActionViews : public ::testing::Test {
protected:
    // Runs while the fixture's members are still alive, so it sees the warnings of loading and of
    // the test body but not those raised while the members are destroyed.
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    // Puts the import in front, so a caller passes just the element. The root is kept in `view`,
    // where the lookups below start, so call this before them; wrap it in ASSERT_TRUE, since a
    // null root would make the later checks meaningless.
    QQuickItem* load(const char* qml, const QVariantMap& properties)
    {
        view = quick.show(QByteArray("import Korvel.Meetings.Detail\n") + qml, properties, QSize(460, 900));
        return view;
    }
    // Not cached: ask again after a step that may create or destroy delegates.
    QList<QQuickItem*> all(const char* name) const { return namedItems(view, QString::fromLatin1(name)); }
    // Gives null when there are too few items, which `shown` and `text` accept. Other uses of the
    // result must check it first. `index` must not be negative.
    QQuickItem* find(const char* name, int index = 0) const
    {
        const auto found = all(name);
        return index < found.size() ? found.at(index) : nullptr;
    }
    // The named item inside the `index`th action row.
    QQuickItem* inRow(int index, const char* name) const
    {
        // Relies on the rows being found in list order. A missing row and a row without the named
        // item both give null; of several items with the name, the first is taken.
        const auto rows = all("actionRow");
        if (index >= rows.size())
            return nullptr;
        const auto found = namedItems(rows.at(index), QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    // Emits the button's `clicked` signal by name, without a mouse event. The handler therefore
    // runs even if the button is hidden or disabled, so visibility and enabled state need checks
    // of their own. A null button fails the test, but ASSERT only leaves this helper and the test
    // body goes on.
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // `isVisible` also takes the ancestors into account, so an item in a hidden parent is not
    // shown. Null counts as not shown: EXPECT_FALSE(shown(...)) passes for an item that was not
    // created at all.
    static bool shown(QQuickItem* item) { return item && item->isVisible(); }
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

    // The declaration order matters. The log comes before the store built from it, and the
    // clipboard, mail and file chooser come before the services that take them. Destruction runs
    // backwards, so `quick` goes before the models and stores its QML uses.
    QStringList log;
    FakeMeetingStore store{log};
    StatesOnlyReminders linked;
    QtClipboardWriter clipboard;
    NoActionMail mail;
    test::ScriptedSaveFileChooser saveFile;
    MeetingDetailServices services{clipboard, mail, saveFile};
    MeetingDetailModel detail;
    test::QuickView quick;
    // Null until `load` has run.
    QQuickItem* view = nullptr;
};

// Five items cover the row kinds: a is done with a free-text owner and a due text, b is open with
// a speaker as owner, c is dismissed, and d and e are linked to reminders. With c hidden, rows 0
// to 3 are a, b, d and e.
TEST_F(ActionViews, RowsCallTheirOneOperationAndCopyOnlyPlainText)
{
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Plan");
    meeting.status = MeetingStatus::ready;
    // Item b names its owner by speaker ID, which needs this entry to resolve; the owner of a is
    // plain text and matches no speaker.
    meeting.speakers = {MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ada")}};
    MeetingActionItem owned = action("a", true);
    owned.owner = QStringLiteral("Grace");
    owned.dueText = QStringLiteral("Friday");
    MeetingActionItem spoken = action("b");
    spoken.ownerSpeakerID = QStringLiteral("speaker-1");
    MeetingActionItem done = action("d");
    done.reminderIdentifier = QStringLiteral("r-done");
    MeetingActionItem gone = action("e");
    gone.reminderIdentifier = QStringLiteral("r-gone");
    meeting.summary = MeetingSummary{};
    meeting.summary->actionItems = {owned, spoken, action("c", false, true), done, gone};
    store.setRecords({meeting});
    // Only r-done has a state here. Leaving r-gone out makes row 3 start as a link whose state is
    // unknown. The field is written directly because nothing listens yet.
    linked.states = {{QStringLiteral("r-done"), Linked::present(true)}};
    store.remindersGiven = &linked;
    detail.setStore(&store);
    detail.setMeetingId(meetingIDText(meeting.id));
    detail.setServices(&services);

    ASSERT_TRUE(load("MeetingActionItems { width: 440 }",
                     {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)},
                      {QStringLiteral("meetingId"), meetingIDText(meeting.id)},
                      {QStringLiteral("detail"), QVariant::fromValue<QObject*>(&detail)}}));
    // Counts the shown items a, b, d and e, of which only a is done. The reminder linked to d is
    // completed, yet that does not make d itself done.
    EXPECT_EQ(text(find("headingDetail")), QStringLiteral("1 of 4 done"));
    ASSERT_EQ(all("actionRow").size(), 4);
    EXPECT_EQ(text(find("actionText", 0)), QStringLiteral("Action a"));
    EXPECT_TRUE(find("actionText", 0)->property("font").value<QFont>().strikeOut());
    EXPECT_TRUE(shown(inRow(0, "ownerChip")));
    EXPECT_TRUE(shown(inRow(0, "dueChip")));
    EXPECT_TRUE(shown(inRow(1, "ownerChip")));
    EXPECT_FALSE(shown(inRow(1, "dueChip")));
    // A free-text owner gets the neutral dot, while an owner who is a speaker of the meeting gets
    // another color.
    EXPECT_EQ(inRow(0, "ownerDot")->property("color").value<QColor>(), Color::dockSecondary());
    EXPECT_NE(inRow(1, "ownerDot")->property("color").value<QColor>(), Color::dockSecondary());
    // The reminder statuses: add, completed, and a state that is not known yet.
    EXPECT_TRUE(shown(inRow(1, "remindButton")));
    EXPECT_EQ(text(inRow(2, "reminderStatus")), QStringLiteral("Completed in Reminders"));
    EXPECT_FALSE(shown(inRow(2, "remindButton")));
    EXPECT_EQ(text(inRow(3, "reminderStatus")), QStringLiteral("Reminder linked"));
    // A reminder's new state changes its row in place; the other rows keep their delegates.
    auto* actions = qobject_cast<MeetingActionItemsModel*>(view->property("actions").value<QObject*>());
    ASSERT_TRUE(actions);
    // Checks the model's contract on each signal from here on and aborts at a violation, so it has
    // to exist before the states change.
    QAbstractItemModelTester tester(actions->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Holds pointers, so the comparison after the change asks for the same delegate objects, not
    // just for as many rows.
    const QList<QQuickItem*> before = all("actionRow");
    QSignalSpy resets(actions->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(actions->rows(), &QAbstractItemModel::dataChanged);
    // r-done is repeated with its old value and only r-gone is new, so exactly one row, number 3,
    // may report a change.
    linked.setStates({{QStringLiteral("r-done"), Linked::present(true)}, {QStringLiteral("r-gone"), Linked::missing()}});
    EXPECT_EQ(all("actionRow"), before);
    EXPECT_EQ(resets.count(), 0);
    // ASSERT, because `front()` on an empty spy would be undefined.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 3);
    EXPECT_EQ(text(inRow(3, "reminderStatus")), QStringLiteral("Remind me again"));
    EXPECT_TRUE(shown(inRow(3, "remindButton")));

    // The fake logs a call without changing the record. That is why b is still at row 1 for the
    // reminder click after its dismissal, and why the toggle below still counts one dismissed
    // item, c.
    click(inRow(0, "actionCheckbox"));
    click(inRow(1, "dismissButton"));
    click(inRow(1, "remindButton"));
    EXPECT_EQ(store.calls, QStringList({QStringLiteral("toggleActionItem Plan a"),
                                        QStringLiteral("setActionDismissed Plan b true"),
                                        QStringLiteral("addReminder Plan b")}));

    // The dismissed item, shown: restore and no reminder status.
    EXPECT_EQ(text(find("dismissedToggle")->property("contentItem").value<QQuickItem*>()),
              QStringLiteral("Show 1 dismissed"));
    // With c shown, the rows are a, b, c, d and e: c takes index 2, and d moves to 3.
    click(find("dismissedToggle"));
    EXPECT_TRUE(detail.showsDismissedActions());
    ASSERT_EQ(all("actionRow").size(), 5);
    EXPECT_FALSE(shown(inRow(2, "reminderStatus")));
    EXPECT_EQ(text(find("dismissedToggle")->property("contentItem").value<QQuickItem*>()),
              QStringLiteral("Hide dismissed"));
    store.calls.clear();
    // The same button restores here: on a dismissed row it passes false.
    click(inRow(2, "dismissButton"));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("setActionDismissed Plan c false")});

    // "Copy action" replaces rich content with the one plain text.
    auto* rich = new QMimeData;
    // Two formats go on the clipboard first. A copy that only replaced the text would leave
    // text/html in `formats()`.
    rich->setHtml(QStringLiteral("<b>earlier</b>"));
    rich->setText(QStringLiteral("earlier"));
    // The clipboard takes ownership of `rich`, so it must not be deleted or used after this.
    QGuiApplication::clipboard()->setMimeData(rich);
    // Row 3 is now d. `findChildren` follows QObject parents instead of the visual tree that the
    // other lookups use.
    const auto copies = all("actionRow").at(3)->findChildren<QObject*>(QStringLiteral("copyMenuItem"));
    ASSERT_EQ(copies.size(), 1);
    QMetaObject::invokeMethod(copies.front(), "triggered");
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(copied->text(), QStringLiteral("Action d"));
}

// Item b is done as well as dismissed and still brings no progress text: with no row left there is
// nothing to count.
TEST_F(ActionViews, EveryItemDismissedShowsTheHeadingWithoutProgress)
{
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Plan");
    meeting.summary = MeetingSummary{};
    meeting.summary->actionItems = {action("a", false, true), action("b", true, true), action("c", false, true)};
    store.setRecords({meeting});
    ASSERT_TRUE(load("MeetingActionItems { width: 440 }",
                     {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)},
                      {QStringLiteral("meetingId"), meetingIDText(meeting.id)},
                      {QStringLiteral("detail"), QVariant::fromValue<QObject*>(&detail)}}));
    EXPECT_FALSE(shown(find("headingDetail")));
    EXPECT_TRUE(all("actionRow").isEmpty());
    EXPECT_EQ(text(find("dismissedToggle")->property("contentItem").value<QQuickItem*>()),
              QStringLiteral("Show 3 dismissed"));
}

// The review sheet over a real vdir folder with the list "work".
class ReviewSheet : public ActionViews {
protected:
    // The base and the members with initializers are built before this body, so `home` already has
    // its path. The folder exists after this, but the store is not pointed at it until
    // `connectFolder`.
    ReviewSheet()
    {
        root = home.path() + QStringLiteral("/reminders");
        writeCalendar(root, QStringLiteral("work"), QStringLiteral("Work"));
    }
    // The sheet goes before the stores it reads.
    ~ReviewSheet() override { quick.item.reset(); }
    // The folder must be in the defaults before the refresh, which then loads its lists. Waiting
    // for a writable list as well as for the end of loading keeps a test from opening the sheet
    // too early. Leave this call out to test the state with no folder chosen.
    void connectFolder()
    {
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
        reminders.refreshAuthorizationAndReminders();
        ASSERT_TRUE(pumpUntil([&] { return !reminders.isLoading() && !reminders.writableLists().empty(); }));
    }
    // Builds the model before the QML that binds to it, and takes the draft by value so that it
    // can be moved in.
    QQuickItem* show(MeetingReminderDraft draft)
    {
        review = std::make_unique<MeetingReminderReviewModel>(store.actions(), reminders, std::move(draft), true, clock);
        // Passes the fake store's save on to the real reminders store, so a click on the add
        // button ends in a file on disk. The result tells the caller whether a reminder was
        // created.
        store.savesReminder = [this](const MeetingReminderDraft& saved) {
            return reminders.createReminder(saved.title, saved.listID, saved.dueDate, saved.alarmDate).has_value();
        };
        QQuickItem* sheet = load("MeetingReminderReview {}", {{QStringLiteral("review"), QVariant::fromValue<QObject*>(review.get())}});
        // Lets a load still running finish, so that the first checks see settled lists.
        pumpUntil([&] { return !reminders.isLoading(); });
        return sheet;
    }

    // These members are destroyed before the base's `quick`, which is why the destructor resets
    // the sheet by hand. `review` goes first of them, before the clock and the store it was built
    // with.
    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    // Comes after `defaults`, which it is built with. The folder is taken from there, with no
    // dialog involved.
    LocalRemindersStore reminders{vdirRemindersParts(defaults, std::make_unique<NoChooser>(), berlin())};
    // Stands at 08:00 on 10 March 2026 in Berlin, so that the due time expected below does not
    // depend on the day of the run.
    ManualClock clock{berlinTime(2026, 3, 10, 8, 0)};
    std::unique_ptr<MeetingReminderReviewModel> review;
};

// Follows one sheet from opening through a blank title, a due date and a save to a cancel. "work"
// is the only list and is chosen without a click.
TEST_F(ReviewSheet, AddsWhenReadyAndCancelDropsTheDraft)
{
    connectFolder();
    MeetingReminderDraft draft;
    draft.title = QStringLiteral("Send the deck");
    QQuickItem* sheet = show(draft);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shown(find("reminderDestination")));
    EXPECT_FALSE(shown(find("reminderConnect")));
    EXPECT_TRUE(shown(find("reminderListPicker")));
    EXPECT_FALSE(shown(find("reminderTimeField")));
    EXPECT_EQ(review->listID(), QStringLiteral("work"));
    EXPECT_EQ(text(find("reminderTitleField")), QStringLiteral("Send the deck"));
    QQuickItem* add = find("addReminderButton");
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isEnabled());

    // A blank title disables the button; typing one back enables it.
    find("reminderTitleField")->setProperty("text", QStringLiteral("   "));
    EXPECT_FALSE(add->isEnabled());
    // The spaces stay in the field's text but not in the saved reminder, whose title is compared
    // below without them.
    find("reminderTitleField")->setProperty("text", QStringLiteral(" Send the deck "));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(shown(find("remindAtBox")));
    // Set on the model directly; the time field follows because it depends on the due date being
    // on.
    review->setHasDueDate(true);
    EXPECT_TRUE(shown(find("reminderTimeField")));

    // The string form is needed because `dismissed` is declared in QML and has no C++ member to
    // point to.
    QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
    click(add);
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("saveReminder")});
    // The sheet is dismissed during the click, while the write may still be running, hence the
    // wait before the folder is read.
    EXPECT_EQ(dismissed.size(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !reminders.isWriting(); }));
    // Reads the folder itself instead of asking the store, which proves that the reminder reached
    // the disk.
    const std::vector<TodoItem> saved = scanTodos(root, berlin()).items;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, QStringLiteral("Send the deck"));
    // No time was entered: from the clock's 08:00 the due date came out as 09:00 on the same day.
    EXPECT_EQ(saved[0].dueDate, berlinTime(2026, 3, 10, 9, 0));

    // Dismissing only emits a signal and the sheet still exists here, so cancelling brings the
    // count to two.
    click(find("cancelReminderButton"));
    EXPECT_EQ(store.calls.last(), QStringLiteral("clearReminderDraft"));
    EXPECT_EQ(dismissed.size(), 2);
}

// An event calendar beside a to-do list, as khal and todoman keep them, and no default list
// set: the reminders panel and the sheet both offer the list that holds to-dos.
TEST_F(ReviewSheet, ThePanelAndTheSheetOfferTheListThatHoldsToDos)
{
    // Together with "work" from the constructor there are three lists: "work" is empty, "personal"
    // holds only an event and "tasks" holds a to-do. Picking the first by name would give
    // "personal".
    writeCalendar(root, QStringLiteral("personal"), QStringLiteral("Personal"));
    writeItem(root, QStringLiteral("personal"), QStringLiteral("dentist.ics"),
              event("e1", "Dentist", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n"));
    writeCalendar(root, QStringLiteral("tasks"), QStringLiteral("Tasks"));
    writeItem(root, QStringLiteral("tasks"), QStringLiteral("t1.ics"), todo("t1", "SUMMARY:Pay rent\n"));
    connectFolder();

    // Shares the `reminders` store with the sheet, so both reminders go to the same folder.
    RemindersViewModel panel(reminders, RemindersMeetingHooks{});
    panel.toggleComposer();
    EXPECT_EQ(panel.composerListID(), QStringLiteral("tasks"));
    panel.setComposerTitle(QStringLiteral("Call the dentist"));
    panel.addReminder();

    MeetingReminderDraft draft;
    draft.title = QStringLiteral("Send the deck");
    ASSERT_TRUE(show(draft));
    EXPECT_EQ(review->listID(), QStringLiteral("tasks"));
    click(find("addReminderButton"));
    // Covers the panel's write as well as the sheet's, as both run through the one store.
    ASSERT_TRUE(pumpUntil([&] { return !reminders.isWriting(); }));
    QStringList saved;
    for (const TodoItem& item : scanTodos(root, berlin()).items)
        saved << item.listIdentifier + QLatin1Char(' ') + item.title.value_or(QString());
    // Sorted so that the check does not depend on the order in which the folder is scanned.
    saved.sort();
    // Each entry is the list identifier, a space and the title, so the prefix shows that all three
    // to-dos sit in "tasks".
    EXPECT_EQ(saved, (QStringList{"tasks Call the dentist", "tasks Pay rent", "tasks Send the deck"}));
}

// `connectFolder` is not called, so the defaults name no folder even though one exists on disk.
// The title is filled in, so it is the missing connection that keeps the add button disabled.
TEST_F(ReviewSheet, OffersToConnectWhileUndecided)
{
    MeetingReminderDraft draft;
    draft.title = QStringLiteral("Send the deck");
    ASSERT_TRUE(show(draft));
    EXPECT_FALSE(shown(find("reminderDestination")));
    EXPECT_TRUE(shown(find("reminderConnect")));
    EXPECT_EQ(text(find("connectRemindersTitle")), QStringLiteral("Connect Reminders"));
    EXPECT_FALSE(find("addReminderButton")->isEnabled());
    EXPECT_TRUE(shown(find("showInKorvelBox")));
}

} // namespace
} // namespace korvel
