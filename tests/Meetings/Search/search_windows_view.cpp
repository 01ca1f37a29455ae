/*
 * Drives the search window's controller as the rest of the program does, by posting notifications,
 * and follows each request to what the user would see. A post that names a meeting changes the
 * model's filters and leaves a requested hit there; the window's view takes that hit, selects it
 * and opens the sheet. The model exists from the start, the window from the first request that
 * needs it. Windows, focus and sheets change over turns of the event loop, so the tests pump until
 * a state is reached before they send keys or compare.
 */
#include "Meetings/Model/MeetingNotifications.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Meetings/Search/MeetingSearchWindowGeometry.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "SearchFixtures.h"
#include "SearchStore.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace korvel {
namespace {

class MeetingSearchControllerTest : public ::testing::Test {
protected:
    MeetingSearchControllerTest()
    {
        // Meeting 1 has notes with the action item "a1", which the action tests rely on; meeting 2
        // has no notes.
        MeetingRecord notes = test::notesMeeting(1);
        store.library = {notes, test::searchMeeting(2, QStringLiteral("Standup"), QStringLiteral("2026-03-11T09:00:00Z"))};
        // Made once the library is filled, so the controller starts with both meetings at hand.
        controller = std::make_unique<MeetingSearchController>(store.access(), scheduler, QString(), centre);
    }

    // Usable before there is a window, so a test can set filters first and see what opening does
    // to them.
    MeetingSearchModel& model() { return controller->model(); }
    // The state of the window's search view; null before the window exists.
    MeetingSearchViewModel* view()
    {
        QQuickView* window = controller->window();
        if (!window || !window->rootObject())
            return nullptr;
        // Two steps through properties: the root names its search view item, and that item holds
        // its state object in "view". Renaming either in QML makes this return null.
        auto* searchView = window->rootObject()->property("searchView").value<QQuickItem*>();
        return searchView ? qobject_cast<MeetingSearchViewModel*>(searchView->property("view").value<QObject*>())
                          : nullptr;
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    test::SearchStore store;
    NotificationCenter centre;
    // Declared last, so it is destroyed before the store, the scheduler and the notification
    // centre it was given.
    std::unique_ptr<MeetingSearchController> controller;
};

TEST_F(MeetingSearchControllerTest, TheWindowIsMadeOnceAndKeptWhenClosed)
{
    // Building the controller makes no window; the notification does.
    EXPECT_EQ(controller->window(), nullptr);
    centre.post(kSearchMeetingsNotification);
    ASSERT_TRUE(test::pumpUntil([&] { return controller->window() && controller->window()->isVisible(); }));
    QQuickView* window = controller->window();
    EXPECT_EQ(window->title(), QStringLiteral("Korvel Meetings"));
    EXPECT_EQ(window->minimumSize(), meetingSearchWindowSize(visibleFrameForNewWindow()).minimum);
    EXPECT_EQ(window->status(), QQuickView::Ready);

    // A query set while the window is open marks the state that closing must not lose.
    model().setQuery(QStringLiteral("budget"));
    // Closing hides the window without destroying it, so the pointer stays valid for the
    // comparison after show().
    window->close();
    EXPECT_FALSE(window->isVisible());
    controller->show();
    EXPECT_EQ(controller->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(model().query(), QStringLiteral("budget"));
}

// Keys as the window system delivers them to the window, with the search field focused:
// Escape clears the field while it holds text and closes the window once it is empty; Ctrl+W
// closes the window whatever the field holds.
TEST_F(MeetingSearchControllerTest, EscapeClearsTheSearchFirstAndEscapeOrCtrlWCloses)
{
    // `closes` and `queryAfter` describe the state after the last key. In "Escape twice" the first
    // key empties "budget" and the second finds an empty field and closes. The Shift case starts
    // with an empty field, where a plain Escape would close, and expects nothing to happen.
    const struct {
        const char* name;
        const char* query;
        QList<QKeyCombination> keys;
        bool closes;
        const char* queryAfter;
    } cases[] = {
        {"Escape with text", "budget", {Qt::Key_Escape}, false, ""},
        {"Escape twice", "budget", {Qt::Key_Escape, Qt::Key_Escape}, true, ""},
        {"Escape on an empty field", "", {Qt::Key_Escape}, true, ""},
        {"Ctrl+W", "budget", {Qt::ControlModifier | Qt::Key_W}, true, "budget"},
        {"Escape with Shift", "", {Qt::ShiftModifier | Qt::Key_Escape}, false, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one controller, so each sets its own query, and show() brings back the
        // window the case before may have closed.
        model().setQuery(QString::fromUtf8(each.query));
        controller->show();
        QQuickView* window = controller->window();
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        const QList<QQuickItem*> fields = test::namedItems(window->rootObject(), QStringLiteral("searchField"));
        ASSERT_EQ(fields.size(), 1);
        // Focus arrives through the event loop; a key sent before the field has it would not test
        // the field's handling.
        fields[0]->forceActiveFocus();
        ASSERT_TRUE(test::pumpUntil([&] { return fields[0]->hasActiveFocus(); }));
        for (const QKeyCombination key : each.keys)
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        EXPECT_EQ(window->isVisible(), !each.closes);
        // The model and the visible text are checked separately, since one could be cleared
        // without the other.
        EXPECT_EQ(model().query(), QString::fromUtf8(each.queryAfter));
        EXPECT_EQ(fields[0]->property("text").toString(), QString::fromUtf8(each.queryAfter));
    }
}

// With a meeting open in the sheet over the window, Escape closes the sheet, and the next
// Escape the window.
TEST_F(MeetingSearchControllerTest, EscapeClosesAnOpenMeetingBeforeTheWindow)
{
    controller->show();
    QQuickView* window = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    centre.post(kOpenMeetingNotification, QVariant::fromValue(test::searchUuid(1)));
    ASSERT_TRUE(test::pumpUntil([&] { return view() && view()->selection()->hasSelection(); }));
    auto* sheet = window->rootObject()->findChild<QObject*>(QStringLiteral("detailSheet"));
    ASSERT_NE(sheet, nullptr);
    // A selection does not yet mean an open sheet. Waiting for "opened" makes sure that the first
    // Escape meets the sheet and not the bare window.
    ASSERT_TRUE(test::pumpUntil([&] { return sheet->property("opened").toBool(); }));

    QTest::keyClick(window, Qt::Key_Escape);
    // Closing may take some turns of the event loop, so the second Escape waits until the sheet is
    // gone; sent earlier it could still be the sheet's.
    EXPECT_TRUE(test::pumpUntil([&] { return !sheet->property("visible").toBool(); })) << "the sheet closes";
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Opened straight onto a meeting, the window made for it shows the meeting in its sheet,
// whichever way it is reached: a meeting (the series' brief) or an action item (a reminder).
TEST_F(MeetingSearchControllerTest, TheFirstOpenOntoAMeetingShowsItsSheet)
{
    const MeetingRecord& record = store.library[0];
    const struct {
        const char* name;
        QString notification;
        QVariant object;
    } ways[] = {
        {"a meeting", kOpenMeetingNotification, QVariant::fromValue(record.id)},
        {"an action item", kOpenMeetingActionNotification,
         QVariant::fromValue(MeetingActionReminderLink{record.id, QStringLiteral("a1"), {}, {}})},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A new controller for each way, since the first open is what is tested and a window left
        // by the way before would hide a failure. The old controller is destroyed in this
        // assignment, before the post, so one controller answers it.
        controller = std::make_unique<MeetingSearchController>(store.access(), scheduler, QString(), centre);
        centre.post(way.notification, way.object);
        // The window must be on screen first: the sheet has to open in a window that was made for
        // this request.
        ASSERT_TRUE(test::pumpUntil([&] { return controller->window() && controller->window()->isExposed(); }));
        ASSERT_TRUE(test::pumpUntil([&] { return view() && view()->selection()->hasSelection(); }));
        auto* sheet = controller->window()->rootObject()->findChild<QObject*>(QStringLiteral("detailSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(test::pumpUntil([&] { return sheet->property("opened").toBool(); })) << "the sheet opens";
    }
}

TEST_F(MeetingSearchControllerTest, OpeningAMeetingResetsAllFiltersButThePerson)
{
    // Sets each filter away from its default, so that a filter left alone by the opening shows up
    // below. The person is the one expected to stay.
    model().setQuery(QStringLiteral("budget"));
    model().setScope(MeetingSearchScope::transcript);
    model().setCategory(QStringLiteral("Pricing"));
    model().setPerson(QStringLiteral("Ben Okafor"));
    centre.post(kOpenMeetingNotification, QVariant::fromValue(test::searchUuid(1)));
    ASSERT_TRUE(test::pumpUntil([&] { return controller->window() != nullptr; }));

    const MeetingRecord& record = store.library[0];
    EXPECT_EQ(model().query(), QString());
    EXPECT_EQ(model().scope(), MeetingSearchScope::all);
    EXPECT_EQ(model().category(), std::nullopt);
    EXPECT_EQ(model().person(), QStringLiteral("Ben Okafor"));
    // The day filter moves to the meeting's own start, so the list behind the sheet shows that
    // day.
    EXPECT_EQ(model().selectedDate(), record.startedAt.toDateTime());
    // The window's view took the requested hit and opened it.
    EXPECT_EQ(model().requestedHit(), std::nullopt);
    ASSERT_NE(view(), nullptr);
    // Opened as a meeting, the selection is the hit for the whole document and not one of its
    // items.
    EXPECT_EQ(view()->selection()->selectedHit(), meetingDocumentHit(record));
}

TEST_F(MeetingSearchControllerTest, OpeningAnActionItemRequestsItsHit)
{
    const MeetingRecord& record = store.library[0];
    centre.post(kOpenMeetingActionNotification,
                QVariant::fromValue(MeetingActionReminderLink{record.id, QStringLiteral("a1"), {}, {}}));
    ASSERT_TRUE(test::pumpUntil([&] { return view() && view()->selection()->hasSelection(); }));
    // The hit's id is built from the meeting, the kind and the item's id, so this tells the action
    // apart from other hits of the same meeting.
    EXPECT_EQ(view()->selection()->selectedHit()->id, meetingSearchHitID(record.id, MeetingSearchHitKind::action, QStringLiteral("a1")));
    EXPECT_EQ(view()->selection()->selectedHit()->timestamp, 4.0);
    // The request is used up once the view has taken it.
    EXPECT_EQ(model().requestedHit(), std::nullopt);
    EXPECT_EQ(model().selectedDate(), record.startedAt.toDateTime());
}

TEST_F(MeetingSearchControllerTest, UnknownTargetsAndWrongObjectsAreIgnored)
{
    // In order: a meeting that does not exist, an id posted as text instead of a QUuid, an action
    // item the meeting lacks, an item of a meeting without notes, and a bare meeting id where an
    // action link is expected.
    const QList<std::pair<QString, QVariant>> posts = {
        {kOpenMeetingNotification, QVariant::fromValue(test::searchUuid(99))},
        {kOpenMeetingNotification, QVariant(test::searchUuid(1).toString())},
        {kOpenMeetingActionNotification, QVariant::fromValue(MeetingActionReminderLink{test::searchUuid(1), QStringLiteral("a9"), {}, {}})},
        // A dismissed item is still the meeting's; the meeting without notes has none.
        {kOpenMeetingActionNotification, QVariant::fromValue(MeetingActionReminderLink{test::searchUuid(2), QStringLiteral("a1"), {}, {}})},
        {kOpenMeetingActionNotification, QVariant::fromValue(test::searchUuid(1))},
    };
    for (const auto& [name, object] : posts)
        centre.post(name, object);
    // Runs whatever the posts may have queued, so that a window opened late would still be caught
    // by the checks.
    test::deliverPostedCalls();
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_EQ(model().requestedHit(), std::nullopt);
    // The filters must be untouched too: a target that cannot be found may not move the day.
    EXPECT_EQ(model().selectedDate(), std::nullopt);
}

} // namespace
} // namespace korvel
