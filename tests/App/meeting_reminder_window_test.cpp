/*
 * Drives the "Add reminder" window of a launched Korvel with real mouse clicks and follows the
 * link it creates. A finished meeting is written to a temporary home first, then the model is
 * polled until the meeting and the reminder lists have loaded. One action item gets a reminder and
 * the other is cancelled. The outcome is compared in the store, on disk and again after a second
 * launch over the same home and defaults.
 */
#include "Meetings/Detail/ActionItems/MeetingActionRules.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingActions.h"
#include "Meetings/Store/MeetingList.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "tests/App/LaunchedKorvel.h"
#include "tests/App/VisibleWindow.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

using namespace korvel;

namespace {

// Fixed, so that the record written up front, the lookups on disk and those in both launches all
// mean the same meeting.
const QUuid kMeetingID{QStringLiteral("6F1C9A52-3B7D-4E0A-9C11-2D5B8E7F4A10")};

// Sets no reminder identifier, so the item starts without a link.
MeetingActionItem actionItem(const char* id, const char* text)
{
    MeetingActionItem item;
    item.id = QString::fromLatin1(id);
    item.text = QString::fromLatin1(text);
    return item;
}

// A finished meeting with two action items, in the library of the home's data folder.
void writeFinishedMeeting()
{
    MeetingRecord record;
    record.id = kMeetingID;
    record.event.title = QStringLiteral("Planning");
    record.startedAt = ReferenceDate{799'000'000};
    record.duration = 60;
    record.status = MeetingStatus::ready;
    MeetingSummary summary;
    summary.actionItems = {actionItem("send", "Send the budget"), actionItem("book", "Book a room")};
    record.summary = summary;
    test::writeFile(meetingRecordPath(defaultMeetingLibraryDirectory(), kMeetingID), encodeMeetingRecord(record));
}

// A record without a summary counts as one without action items. The conditional yields a list of
// its own, which the loop keeps alive, and the item is returned as a copy.
std::optional<MeetingActionItem> itemOf(const MeetingRecord& record, const QString& actionID)
{
    for (const MeetingActionItem& item : record.summary ? record.summary->actionItems : QList<MeetingActionItem>{}) {
        if (item.id == actionID)
            return item;
    }
    return std::nullopt;
}

// The action item as the meeting's record on disk holds it.
std::optional<MeetingActionItem> savedItem(const QString& actionID)
{
    // A record that cannot be decoded reads as "no item", so a caller polling the file simply
    // tries again.
    try {
        return itemOf(decodeMeetingRecord(test::readFile(meetingRecordPath(defaultMeetingLibraryDirectory(), kMeetingID))),
                      actionID);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The action item as the meeting store holds it.
std::optional<MeetingActionItem> currentItem(KorvelModel& model, const QString& actionID)
{
    for (const MeetingRecord& record : model.meetings().list().records()) {
        if (record.id == kMeetingID)
            return itemOf(record, actionID);
    }
    return std::nullopt;
}

// The meeting and the to-do folder's lists have loaded.
bool ready(KorvelModel& model)
{
    // The "send" item stands for the whole meeting here: it is found only once the record and its
    // summary are in the list.
    return !model.meetings().list().isLoading() && currentItem(model, QStringLiteral("send"))
        && !model.reminders().isLoading() && !model.reminders().writableLists().empty();
}

// A press and release on the centre of the window's button, as the pointer gives them.
void click(QQuickWindow& window, const QString& button)
{
    // A failed ASSERT leaves only this helper and the test goes on. The caller notices a click
    // that never happened by the window staying open.
    const QList<QQuickItem*> found = test::namedItems(window.contentItem(), button);
    ASSERT_EQ(found.size(), 1) << qPrintable(button);
    QQuickItem& item = *found.front();
    ASSERT_TRUE(test::pumpUntil([&] { return item.isEnabled() && item.isVisible(); })) << qPrintable(button);
    // A frame is awaited before the button's position is read, so that the click uses the geometry
    // of a laid-out window. An untransformed 80 by 30 button at (100, 200) is hit at (140, 215).
    ASSERT_TRUE(test::awaitFrame(window));
    QTest::mouseClick(&window, Qt::LeftButton, {}, item.mapToScene({item.width() / 2, item.height() / 2}).toPoint());
}

// The "Add reminder" window a "Remind me" of the action item opens.
QQuickWindow* openReminderWindow(KorvelModel& model, const QString& actionID)
{
    // The window is looked up straight after the call, without pumping, so it has to be on screen
    // by the time addReminder returns. Null means that no such window is visible.
    model.meetings().actions().addReminder(kMeetingID, actionID);
    return qobject_cast<QQuickWindow*>(test::visibleWindowTitled(QStringLiteral("Add reminder")));
}

} // namespace

// Both buttons close the window from their own click handlers; Korvel goes on, the reminder's
// link is saved in the meeting's record, and after a restart the item offers no second one.
TEST(KorvelApp, TheReminderWindowsButtonsCloseItAndTheLinkOutlivesARestart)
{
    test::TemporaryHome home;
    writeFinishedMeeting();
    const QString todos = home.path() + QStringLiteral("/reminders");
    // ready() waits for at least one writable list, so the to-do folder gets a sub-folder before
    // the launch.
    ASSERT_TRUE(QDir().mkpath(todos + QStringLiteral("/work")));
    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), todos);
    const QString send = QStringLiteral("send");
    const QString book = QStringLiteral("book");
    QString identifier;
    {
        test::LaunchedKorvel korvel(defaults);
        KorvelModel& model = korvel.model();
        ASSERT_TRUE(test::pumpUntil([&] { return ready(model); }));

        // A QPointer turns null when the window is destroyed, which lets the waits below watch for
        // its end without holding a dangling pointer.
        QPointer<QQuickWindow> window = openReminderWindow(model, send);
        ASSERT_NE(window, nullptr);
        click(*window, QStringLiteral("addReminderButton"));
        EXPECT_TRUE(test::pumpUntil([&] { return window.isNull(); })) << "the window goes after its handler";
        EXPECT_FALSE(model.meetings().actions().reminderDraft());
        // Kept outside this block, because the second launch looks up the state of the same link.
        identifier = currentItem(model, send).value().reminderIdentifier.value_or(QString());
        ASSERT_FALSE(identifier.isEmpty());
        // The identifier is also the path of the reminder's file relative to the to-do folder.
        EXPECT_TRUE(test::pumpUntil([&] { return QFile::exists(todos + u'/' + identifier); }));
        // The store holds the link before the record on disk has to, so the file is polled until
        // it carries the same identifier.
        EXPECT_TRUE(test::pumpUntil([&] {
            const std::optional<MeetingActionItem> saved = savedItem(send);
            return saved && saved->reminderIdentifier == identifier;
        }));

        // The second item takes the other way out: cancelling clears the draft too but leaves the
        // item without a link.
        window = openReminderWindow(model, book);
        ASSERT_NE(window, nullptr);
        click(*window, QStringLiteral("cancelReminderButton"));
        EXPECT_TRUE(test::pumpUntil([&] { return window.isNull(); })) << "the window goes after its handler";
        EXPECT_FALSE(model.meetings().actions().reminderDraft());
        EXPECT_EQ(currentItem(model, book).value().reminderIdentifier, std::nullopt);
    }
    // Once the first run is torn down, the meeting's folder lists its record and nothing else.
    // QDir::Files leaves hidden files out of this listing.
    EXPECT_EQ(QDir(meetingFolderPath(defaultMeetingLibraryDirectory(), kMeetingID)).entryList(QDir::Files),
              QStringList{QStringLiteral("meeting.json")});

    test::LaunchedKorvel korvel(defaults);
    KorvelModel& model = korvel.model();
    // Loaded lists are not enough here: the state of the linked reminder must also have been found
    // as present, since the status below is worked out from it.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto& states = model.reminders().linkedReminderStates();
        const auto state = states.find(identifier);
        return ready(model) && state != states.end()
            && state->second.value == LinkedReminders::LinkedReminderState::Case::present;
    }));
    const MeetingLinkedStates& states = model.reminders().linkedReminderStates();
    const MeetingReminderStatus sent = meetingReminderStatus(currentItem(model, send).value(), states);
    EXPECT_FALSE(meetingReminderStatusOffersAdd(sent));
    EXPECT_EQ(meetingReminderStatusText(sent), QStringLiteral("In Reminders"));
    EXPECT_TRUE(meetingReminderStatusOffersAdd(meetingReminderStatus(currentItem(model, book).value(), states)));
    // An item that is already linked opens no window even when the action is called directly.
    EXPECT_EQ(openReminderWindow(model, send), nullptr);
}
