/*
 * Runs the agenda model and the QML calendar view over a real store that reads event files from a
 * temporary home, with a clock that only the tests move. A test writes files, builds the store
 * with make(), then changes a file, the day or the time and reads the result from the model or
 * from the items on screen. Files written before make() are in the first load; later ones need
 * reloadSelectedDayEvents() followed by settle(), since loading finishes after the call. The
 * window tests also call show() after make(), because it hands the finished store to the view.
 * There, items are found by object name and clicked with real mouse events.
 */
#include "Core/Text/DrawnText.h"
#include "Modules/Calendar/CalendarAgendaModel.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Modules/Calendar/CalendarTestParts.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include "tests/support/OpenedUrls.h"
#include "tests/support/QuickItems.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace korvel;
using namespace korvel::test;

namespace {


// The Z is quoted text in the format, so the stamp is right only while toDateTime() gives UTC.
// Nine o'clock in Berlin on 10 March 2026, an hour ahead of UTC, becomes 20260310T080000Z.
QByteArray stamp(ReferenceDate date)
{
    return date.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// The agenda over a store on a calendar folder in a temporary home, on 10 March 2026.
class CalendarView : public ::testing::Test {
protected:
    // The root is known from construction on, so a test can write events before it calls make().
    CalendarView() { root = home.path() + QStringLiteral("/calendars"); }

    // The file is named after the event, so writing the same name again replaces it, which is how
    // the tests move an event. `extra` follows the DTEND line directly and must end each of its
    // own lines with a newline.
    void write(const QByteArray& name, const QByteArray& summary, ReferenceDate start, double minutes,
               const QByteArray& extra = {})
    {
        writeItem(root, QStringLiteral("home"), QString::fromLatin1(name + ".ics"),
                  event(name, summary,
                        "DTSTART:" + stamp(start) + "\nDTEND:" + stamp(start.addingSeconds(minutes * 60)) + "\n"
                            + extra));
    }

    // Sets up everything the store is constructed with first: the time, the folder preference and
    // the folder itself. The model gets the store before the wait, so it is attached while the
    // first load is still running.
    void make(ReferenceDate now)
    {
        clock.setNow(now);
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
        // Creates the calendar folder for tests that wrote no event; a folder that already exists
        // keeps its files.
        QDir().mkpath(root + QStringLiteral("/home"));
        store = std::make_unique<LocalCalendarStore>(
            CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                               std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                               std::make_unique<ScriptedFolderChooser>(),
                               std::make_unique<AnnouncedSleep>(), defaults, clock, scheduler, berlin(), Qt::Monday},
            now);
        model.setStore(store.get());
        settle();
    }

    // Waits until the store's queries have answered.
    void settle() const { EXPECT_TRUE(pumpUntil([&] { return !store->isLoading(); })); }

    // Takes the first event whose title matches exactly, or null. The pointer refers to an element
    // of the store's list, so look the event up again after a reload.
    const CalendarEvent* eventTitled(const QString& title) const
    {
        for (const CalendarEvent& event : store->events())
            if (event.title == title)
                return &event;
        return nullptr;
    }

    // The order of these members matters. The scheduler is built on the clock, and destruction
    // runs from the bottom up: the model goes before the store it shows, and the store before the
    // preferences, clock and scheduler it was given.
    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<LocalCalendarStore> store;
    CalendarAgendaModel model;
};

} // namespace

TEST_F(CalendarView, AFocusOpensOnceItsEventArrivesAndOneThatNeverMatchesStaysPending)
{
    const ReferenceDate now = berlinTime(2026, 3, 10, 8);
    make(now);
    const ReferenceDate start = berlinTime(2026, 3, 10, 14);
    // The request names the file by its path below the calendar root. That file does not exist
    // yet, so the detail stays closed and the request is kept.
    store->focus({QStringLiteral("home/late.ics"), std::nullopt, start}, now);
    EXPECT_TRUE(model.detailId().isEmpty());
    EXPECT_TRUE(store->focusRequest());

    write("late", "Late review", start, 30);
    // The reload brings in the new file, and the pending request is matched against it without a
    // second focus() call.
    store->reloadSelectedDayEvents();
    settle();
    ASSERT_NE(eventTitled(QStringLiteral("Late review")), nullptr);
    EXPECT_EQ(model.detailId(), eventIdentity(*eventTitled(QStringLiteral("Late review"))));
    EXPECT_FALSE(store->focusRequest()); // cleared before the detail opened
    EXPECT_EQ(model.detail().value(QStringLiteral("title")).toString(), QStringLiteral("Late review"));

    // Closes the detail from the first half; otherwise the empty identity expected below could not
    // show that the second focus opened nothing.
    model.setDetailId({});
    store->focus({QStringLiteral("home/never.ics"), std::nullopt, start}, now);
    // This event starts at the very time the request names but lies in another file, so a matching
    // start alone must not open it.
    write("other", "Other", start, 30);
    store->reloadSelectedDayEvents();
    settle();
    EXPECT_TRUE(model.detailId().isEmpty());
    EXPECT_TRUE(store->focusRequest());
}

TEST_F(CalendarView, AnOpenEventDeletedOrMovedClosesThePane)
{
    const ReferenceDate now = berlinTime(2026, 3, 10, 8);
    write("sync", "Sync", berlinTime(2026, 3, 10, 9), 30);
    write("review", "Review", berlinTime(2026, 3, 10, 11), 30);
    make(now);
    // Counts the closings caused by a changed event. It stays at 0 while only the other event
    // moves, then goes to 1 for the move and 2 for the deletion.
    QSignalSpy closed(&model, &CalendarAgendaModel::detailClosedByChange);

    model.showDetail(eventIdentity(*eventTitled(QStringLiteral("Sync"))));
    write("review", "Review", berlinTime(2026, 3, 10, 12), 30); // another event changes: stays open
    store->reloadSelectedDayEvents();
    settle();
    EXPECT_FALSE(model.detailEventIdentity().isEmpty());
    EXPECT_EQ(closed.count(), 0);

    write("sync", "Sync", berlinTime(2026, 3, 10, 10), 30); // moved: a new identity
    store->reloadSelectedDayEvents();
    settle();
    EXPECT_TRUE(model.detailId().isEmpty());
    EXPECT_EQ(closed.count(), 1);

    // The identity is looked up afresh, because Review was moved from 11 to 12 o'clock above and
    // its earlier identity no longer applies.
    model.showDetail(eventIdentity(*eventTitled(QStringLiteral("Review"))));
    QFile::remove(root + QStringLiteral("/home/review.ics"));
    store->reloadSelectedDayEvents();
    settle();
    EXPECT_TRUE(model.detailId().isEmpty());
    EXPECT_EQ(closed.count(), 2);
}

// The timeline's rows: time passing moves the now row and changes the rows it passes in
// place, another day brings other rows.
TEST_F(CalendarView, TheTimelineMovesItsNowRowInPlaceAsTimePasses)
{
    write("sync", "Sync", berlinTime(2026, 3, 10, 9), 30);
    write("review", "Review", berlinTime(2026, 3, 10, 11), 60, "LOCATION:Room 4\n");
    make(berlinTime(2026, 3, 10, 10));
    AgendaTimelineModel& timeline = *model.timeline();
    // Checks the model's structure at each signal it sends and aborts on a breach, so a wrong row
    // range in a move, insertion or removal fails here even if the final rows look right.
    QAbstractItemModelTester tester(&timeline, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto text = [&](int row, AgendaTimelineModel::Role role) { return timeline.index(row).data(role).toString(); };
    // At 10:00 the rows are Sync (9:00 to 9:30), the now row and Review (11:00 to 12:00), which
    // makes three.
    ASSERT_EQ(timeline.count(), 3);
    EXPECT_EQ(text(0, AgendaTimelineModel::TitleRole), QStringLiteral("Sync"));
    EXPECT_TRUE(timeline.index(1).data(AgendaTimelineModel::IsNowRole).toBool());
    EXPECT_EQ(text(2, AgendaTimelineModel::LocationRole), QStringLiteral("Room 4"));
    EXPECT_EQ(model.eventsCountText(), QStringLiteral("2 events"));
    EXPECT_EQ(model.featured().value(QStringLiteral("label")).toString(), QStringLiteral("NEXT UP"));

    // A persistent index follows its row through moves and turns invalid when the row is removed.
    // A model reset would also invalidate it, which is why resets are counted separately.
    const QPersistentModelIndex review = timeline.index(2);
    const QString waiting = text(2, AgendaTimelineModel::DetailRole);
    QSignalSpy resets(&timeline, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&timeline, &QAbstractItemModel::dataChanged);
    // At 11:15 Review has begun, so the now row goes below it: Review passes from row 2 to row 1
    // and the now row from 1 to 2, with the count still three.
    store->updateCurrentDate(berlinTime(2026, 3, 10, 11, 15));
    ASSERT_EQ(timeline.count(), 3);
    EXPECT_TRUE(timeline.index(2).data(AgendaTimelineModel::IsNowRole).toBool());
    EXPECT_EQ(review.row(), 1);
    EXPECT_NE(review.data(AgendaTimelineModel::DetailRole).toString(), waiting); // now in progress
    EXPECT_FALSE(changes.isEmpty());

    store->selectDay(berlinTime(2026, 3, 11));
    settle();
    // 11 March has no events and is not today, so no row is left, not even the now row. The index
    // became invalid through removal, as no reset was signalled.
    EXPECT_FALSE(review.isValid());
    EXPECT_EQ(timeline.count(), 0);
    EXPECT_TRUE(resets.isEmpty());
}

// The week strip's rows: another day of the week changes rows in place, another week
// brings other days.
TEST_F(CalendarView, TheWeekStripChangesRowsInPlaceForAnotherDayOfTheWeek)
{
    make(berlinTime(2026, 3, 10, 10));
    AgendaDaysModel& days = *model.days();
    QAbstractItemModelTester tester(&days, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(days.rowCount(), 7);
    // The week starts on Monday, as make() asks, so Tuesday 10 March is at index 1 and Monday the
    // 9th at index 0.
    EXPECT_EQ(days.selectedIndex(), 1);
    const QPersistentModelIndex tuesday = days.index(1);
    EXPECT_TRUE(tuesday.data(AgendaDaysModel::TodayRole).toBool());
    EXPECT_EQ(tuesday.data(AgendaDaysModel::NumberRole).toString(), QStringLiteral("10"));
    QSignalSpy resets(&days, &QAbstractItemModel::modelReset);

    // Index 3 is Thursday the 12th. The selection leaves Tuesday, whose persistent index still
    // points at row 1, so the row was changed and not replaced.
    model.selectDay(3);
    EXPECT_EQ(days.selectedIndex(), 3);
    EXPECT_EQ(tuesday.row(), 1);
    EXPECT_FALSE(tuesday.data(AgendaDaysModel::SelectedRole).toBool());
    EXPECT_TRUE(days.index(3).data(AgendaDaysModel::SelectedRole).toBool());

    // One week on, the strip begins with Monday the 16th. The old Tuesday row is gone, yet there
    // are seven rows again and no reset.
    model.showWeek(1);
    EXPECT_FALSE(tuesday.isValid());
    ASSERT_EQ(days.rowCount(), 7);
    EXPECT_EQ(days.index(0).data(AgendaDaysModel::NumberRole).toString(), QStringLiteral("16"));
    EXPECT_TRUE(resets.isEmpty());

    // The clock's refresh changes no row; another locale writes every day's texts again.
    QSignalSpy changes(&days, &QAbstractItemModel::dataChanged);
    // The spy was made after the week changed, so it sees only this half-hour step, which stays
    // within the same day.
    store->updateCurrentDate(berlinTime(2026, 3, 10, 10, 30));
    EXPECT_TRUE(changes.isEmpty());
    const QString english = days.index(0).data(AgendaDaysModel::AccessibleNameRole).toString();
    model.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_NE(days.index(0).data(AgendaDaysModel::AccessibleNameRole).toString(), english);
    EXPECT_TRUE(days.index(0).data(AgendaDaysModel::AccessibleNameRole).toString().startsWith(QStringLiteral("Montag")));
}

// The view on its own in an offscreen window.
class CalendarModuleViewTest : public CalendarView {
protected:
    // `hooks` adds properties of the shell's hooks to the view.
    void show(const QByteArray& hooks = {})
    {
        // Lets the engine find the Korvel modules in the compiled-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The hooks are pasted into the object's body as QML source, so they must be whole
        // declarations that fit before the closing brace. `searches` counts the calls of the
        // search hook.
        component.setData("import QtQuick\nimport Korvel.Modules.Calendar\n"
                          "CalendarModuleView { width: 360; property int searches: 0\n"
                          "  searchMeetings: function() { searches += 1 }\n"
                              + hooks + " }",
                          QUrl());
        // A further show() destroys the earlier view here. If creation failed the cast gives null,
        // and the next line reports the component's errors; that assertion leaves only show(), so
        // a caller that must stop has to check HasFatalFailure().
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setProperty("store", QVariant::fromValue<QObject*>(store.get()));
        // This sets the visual parent only; the unique_ptr remains the owner.
        view->setParentItem(window.contentItem());
        window.resize(360, 900);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Searches the item tree again and again for up to three seconds, because items can appear
    // after a change has been processed. Gives null when the time is up.
    QQuickItem* find(const QString& name)
    {
        QQuickItem* found = nullptr;
        // A std::function, because the lambda has to call itself. Parents are tested before their
        // children, and isVisible() is also false under a hidden ancestor, so items on a hidden
        // screen are passed over.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!found && item->objectName() == name && item->isVisible())
                found = item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        pumpUntil(
            [&] {
                walk(view.get());
                return found != nullptr;
            },
            3000);
        return found;
    }
    // An absent item and an item with no text both give an empty string, so comparing with a
    // non-empty text also proves that the item is there.
    QString textOf(const char* name)
    {
        QQuickItem* item = find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
    void click(const char* name)
    {
        QQuickItem* item = find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        // Clicks four pixels in from the item's top left corner, in window coordinates; the item
        // must be inside the window and have nothing over it at that point.
        QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene({4, 4}).toPoint());
    }

    // Members are destroyed in reverse, so the view goes first, then the window, then the engine
    // that made the view. The store belongs to the base class and outlives all three.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(CalendarModuleViewTest, HeadingStripFeaturedCardDetailAndBack)
{
    // The default locale holds for the whole process, and the expected day names and dates below
    // depend on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    write("sync", "Planning sync", berlinTime(2026, 3, 10, 9), 30,
          "LOCATION:https://example.zoom.us/j/1\nORGANIZER;CN=Ada:mailto:ada@example.org\n"
          "ATTENDEE;CN=Ada:mailto:ada@example.org\nATTENDEE:mailto:bo@example.org\nDESCRIPTION:Bring the figures.\n");
    write("review", "Review", berlinTime(2026, 3, 10, 14), 60);
    // With the clock on the 11th and the 10th selected, nothing can be next, so the card reads "ON
    // THIS DAY" and features the day's first event.
    make(berlinTime(2026, 3, 11, 10)); // the day after: a past day
    store->selectDay(berlinTime(2026, 3, 10));
    settle();
    show();

    EXPECT_EQ(textOf("weekdayText"), QStringLiteral("Tuesday"));
    EXPECT_EQ(textOf("dateText"), QStringLiteral("March 10"));
    EXPECT_EQ(textOf("featuredLabel"), QStringLiteral("ON THIS DAY"));
    EXPECT_EQ(textOf("featuredTitle"), QStringLiteral("Planning sync"));
    EXPECT_EQ(textOf("eventsCount"), QStringLiteral("2 events"));

    click("searchButton");
    EXPECT_EQ(view->property("searches").toInt(), 1);

    const QImage agenda = window.grabWindow();
    // The pictures go to the working directory for a person to look at; no assertion depends on
    // them.
    agenda.save(QDir::current().filePath(QStringLiteral("calendar-agenda.png")));

    click("featuredCard");
    EXPECT_EQ(textOf("detailTitle"), QStringLiteral("Planning sync"));
    // The key is set while a detail is open and empty once the back button has returned to the
    // agenda.
    EXPECT_FALSE(view->property("calendarDetailPreferenceKey").toString().isEmpty());
    QQuickItem* link = find(QStringLiteral("linkButton"));
    ASSERT_NE(link, nullptr);
    const QImage detail = window.grabWindow();
    detail.save(QDir::current().filePath(QStringLiteral("calendar-detail.png")));

    click("backButton");
    EXPECT_TRUE(view->property("calendarDetailPreferenceKey").toString().isEmpty());
    EXPECT_EQ(textOf("dateText"), QStringLiteral("March 10"));
}

// An event whose texts run to tens of thousands of characters: the agenda and the event's
// detail lay out no more of them than they can show.
TEST_F(CalendarModuleViewTest, LongTextsAreDrawnCut)
{
    // The phrase has 23 characters, so each text below grows by 69,000.
    const QByteArray text = QByteArray("alpha beta gamma delta ").repeated(3000);
    write("long", "Long " + text, berlinTime(2026, 3, 10, 9), 30,
          "LOCATION:Room " + text + "\nORGANIZER;CN=Ada " + text + ":mailto:ada@example.org\nATTENDEE;CN=Bo " + text
              + ":mailto:bo@example.org\nDESCRIPTION:Notes " + text + "\n");
    make(berlinTime(2026, 3, 10, 8));
    show();
    // Makes sure the long event is really on screen; an empty view would pass the length check as
    // well.
    ASSERT_TRUE(textOf("featuredTitle").startsWith(QStringLiteral("Long alpha")));
    EXPECT_EQ(textsLongerThan(view.get(), kDrawnTextLength + 200), QStringList());
    click("featuredCard");
    ASSERT_TRUE(textOf("detailTitle").startsWith(QStringLiteral("Long alpha")));
    EXPECT_EQ(textsLongerThan(view.get(), kDrawnTextLength + 200), QStringList());
}

TEST_F(CalendarModuleViewTest, ThePromptStandsInWithoutAccessAndAnEmptyDaySaysSo)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    make(berlinTime(2026, 3, 10, 10));
    show();
    EXPECT_EQ(textOf("emptyDaySentence"), QStringLiteral("No events on March 10."));

    // Points the preference at a folder that was never created, which the store learns of only
    // when it refreshes its access.
    defaults.setString(QString::fromLatin1(kCalendarFolderKey), root + QStringLiteral("/missing"));
    store->refreshAuthorizationAndEvents(clock.now());
    // The queued calls run before settle(), which returns at once if no load is under way yet.
    deliverPostedCalls();
    settle();
    EXPECT_EQ(textOf("connectionExplanation"),
              QStringLiteral("Allow Calendar access in system settings to see your events here."));
}

TEST_F(CalendarModuleViewTest, AnEventsLinkLeavesThroughTheShellsHooksAndNeverStraightToTheDesktop)
{
    const QStringList schemes{QStringLiteral("https"), QStringLiteral("http")};
    OpenedUrls desktop;
    // Routes web links that Qt would hand to the desktop into `desktop`, so one that bypasses the
    // hooks is recorded and no browser starts.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    write("web", "Web page", berlinTime(2026, 3, 10, 9), 30, "URL:https://example.org/agenda\n");
    write("zoom", "Zoom call", berlinTime(2026, 3, 10, 11), 30, "LOCATION:https://example.zoom.us/j/1\n");
    make(berlinTime(2026, 3, 10, 8));

    const QByteArray join = "joinMeeting: function(identity, url) { calls += 'join ' + url + ';' }\n";
    const QByteArray open = "openLink: function(url) { calls += 'open ' + url + ';' }\n";
    struct Row {
        const char* title;
        QByteArray hooks;
        QString calls;
    };
    // A meeting link goes to joinMeeting when the shell has that hook and falls back to openLink
    // when it does not; a plain link uses openLink.
    const std::vector<Row> rows = {
        {"Web page", join + open, QStringLiteral("open https://example.org/agenda;")},
        {"Zoom call", join + open, QStringLiteral("join https://example.zoom.us/j/1;")},
        {"Zoom call", open, QStringLiteral("open https://example.zoom.us/j/1;")},
        {"Web page", {}, QString()}, // without the link opener a link stays closed
    };
    for (const Row& row : rows) {
        show("property string calls: ''\n" + row.hooks);
        // A failed assertion inside show() leaves only that function, so the test has to stop
        // itself here.
        if (HasFatalFailure())
            return;
        const CalendarEvent* event = eventTitled(QString::fromLatin1(row.title));
        ASSERT_NE(event, nullptr) << row.title;
        view->setProperty("detailId", eventIdentity(*event));
        // The detail slides in: the click waits until its screen is in place.
        QQuickItem* screen = find(QStringLiteral("linkButton"));
        // Climbs from the button to the nearest ancestor with an `offset` property, which is the
        // sliding screen; its `shown` reaches 1 when the slide is over.
        while (screen && !screen->property("offset").isValid())
            screen = screen->parentItem();
        ASSERT_NE(screen, nullptr) << row.title;
        ASSERT_TRUE(pumpUntil([&] { return screen->property("shown").toDouble() == 1.0; })) << row.title;
        click("linkButton");
        deliverPostedCalls();
        EXPECT_EQ(view->property("calls").toString(), row.calls) << row.title << " " << row.hooks.constData();
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.front().toString().toStdString();
    // The handlers are registered for the whole process and `desktop` is local, so they are taken
    // out before it goes.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}


// The shell's word on a link that did not open shows under the link's button, where the click
// was, with the address to copy; a word on another link shows nothing here.
TEST_F(CalendarModuleViewTest, ALinkThatDidNotOpenIsSaidUnderItsButtonWithTheAddressToCopy)
{
    const QString link = QStringLiteral("https://example.org/agenda");
    write("web", "Web page", berlinTime(2026, 3, 10, 9), 30, "URL:https://example.org/agenda\n");
    make(berlinTime(2026, 3, 10, 8));
    show();
    view->setProperty("detailId", eventIdentity(*eventTitled(QStringLiteral("Web page"))));
    ASSERT_NE(find(QStringLiteral("linkButton")), nullptr);
    const QString message = QStringLiteral("The link couldn’t be opened. No app on this computer opens it.");
    // `link` decides where the notice belongs: it must equal the open event's link to show under
    // the button.
    view->setProperty("linkNotice", QVariantMap{{"link", link}, {"message", message}, {"address", link}});
    QQuickItem* notice = find(QStringLiteral("linkNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textOf("linkNoticeMessage"), message);
    EXPECT_EQ(textOf("linkNoticeAddress"), link);
    // Emptied first, so the address found afterwards can only come from the click.
    QGuiApplication::clipboard()->clear();
    click("linkNoticeCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);

    view->setProperty("linkNotice", QVariantMap{{"link", QStringLiteral("https://example.org/other")},
                                                {"message", message}, {"address", QStringLiteral("https://example.org/other")}});
    // Asks the item found earlier, since find() skips hidden items and would wait out its three
    // seconds.
    EXPECT_FALSE(notice->isVisible());
}

// Time passing moves the now row and updates its time while the event rows keep their items.
TEST_F(CalendarModuleViewTest, TheTimelineKeepsItsRowsAsTimePasses)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    write("sync", "Sync", berlinTime(2026, 3, 10, 9), 30);
    write("review", "Review", berlinTime(2026, 3, 10, 11), 60);
    make(berlinTime(2026, 3, 10, 10));
    show();
    // Finds the row anew at each call and reads the text of its first child, so the time label
    // must remain that child.
    const auto nowTime = [&] {
        QQuickItem* row = find(QStringLiteral("nowRow"));
        return row ? row->childItems().at(0)->property("text").toString() : QString();
    };
    // The QPointer turns null if the item is destroyed, so the check after the time change proves
    // that Sync's row was kept and not made again.
    const QPointer<QQuickItem> sync = find(QStringLiteral("timelineRow"));
    ASSERT_TRUE(sync);
    EXPECT_TRUE(nowTime().contains(QStringLiteral("10:00"))) << nowTime().toStdString();

    store->updateCurrentDate(berlinTime(2026, 3, 10, 11, 15));
    EXPECT_TRUE(pumpUntil([&] { return nowTime().contains(QStringLiteral("11:15")); })) << nowTime().toStdString();
    EXPECT_TRUE(sync);
    EXPECT_EQ(sync->property("rowData").value<QObject*>()->property("title").toString(), QStringLiteral("Sync"));
}

// In a viewport, the timeline makes the rows on screen and those near it, not all of the day's;
// a series repeating every second is one row.
TEST_F(CalendarModuleViewTest, TheTimelineMakesOnlyTheRowsInItsViewport)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The events follow each other every ten minutes. The last starts 79 × 600 = 47,400 seconds
    // after 8:00, at 21:10, so all 80 fall on the one day.
    for (int index = 0; index < 80; ++index)
        write("event" + QByteArray::number(index), "Event " + QByteArray::number(index),
              berlinTime(2026, 3, 10, 8).addingSeconds(index * 600.0), 10);
    // 100,000,000 seconds are about 1,157 days, so the series runs from January 2024 into March
    // 2027 and has an occurrence in every second of this day.
    writeItem(root, QStringLiteral("home"), QStringLiteral("heartbeat.ics"),
              event("heartbeat", "Heartbeat", "DTSTART:20240101T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000\n"));
    make(berlinTime(2026, 3, 10, 7));

    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // Does not use show(), because here the view must sit in a Flickable that it also takes as its
    // viewport. The root item is therefore the Flickable, and the alias leads to the calendar
    // view.
    component.setData("import QtQuick\nimport Korvel.Modules.Calendar\n"
                      "Flickable { id: scroll; width: 360; height: 700; contentWidth: width\n"
                      "  contentHeight: agenda.height\n"
                      "  property alias agenda: agenda\n"
                      "  CalendarModuleView { id: agenda; width: 360; viewport: scroll } }",
                      QUrl());
    view.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    auto* agendaView = view->property("agenda").value<QQuickItem*>();
    agendaView->setProperty("store", QVariant::fromValue<QObject*>(store.get()));
    view->setParentItem(window.contentItem());
    window.resize(360, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Counts the rows that exist, visible or not, unlike find(): a row made far off screen must
    // show up in this count.
    const auto madeRows = [&] {
        QStringList titles;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("timelineRow"))
                titles << item->property("rowData").value<QObject*>()->property("title").toString();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(view.get());
        return titles;
    };
    ASSERT_TRUE(pumpUntil([&] { return madeRows().contains(QStringLiteral("Event 0")); }));
    // 80 events and the heartbeat's one row (and now's), of which a few screens' worth are made.
    EXPECT_EQ(model.timeline()->count(), 82);
    EXPECT_EQ(madeRows().count(QStringLiteral("Heartbeat")), 1);
    EXPECT_LT(madeRows().size(), 40) << madeRows().size();

    // Scrolled to the end, the last rows are made.
    view->setProperty("contentY", view->property("contentHeight").toDouble() - 700);
    EXPECT_TRUE(pumpUntil([&] {
        // Scrolls to the end at each try, because the content height can change as rows are made,
        // which would leave an earlier position short of the end.
        view->setProperty("contentY", view->property("contentHeight").toDouble() - 700);
        return madeRows().contains(QStringLiteral("Event 79"));
    }));
    EXPECT_LT(madeRows().size(), 40) << madeRows().size();
}
