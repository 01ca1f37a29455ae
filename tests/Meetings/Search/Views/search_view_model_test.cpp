/*
 * Drives the view models of the search window the way a user would and checks what the timeline,
 * calendar, filters, question field and detail sheet then show. A fake store supplies the
 * meetings, the search model turns query and filters into a response with hits, and the view
 * follows both. Time is manual, so a change that searches has to be followed by settle before its
 * hits are read. The store and the search model get the library separately, which lets a test
 * change one and leave the other behind.
 */
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "tests/Meetings/Search/SearchFixtures.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/PropertyWatch.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace korvel {
namespace {

using korvel::test::kBerlin;

// The local language model is off: every question fails at once, without a worker.
class OffAnswerer final : public MeetingQuestionAnswering {
public:
    MeetingIntelligence intelligence(const QString&) override { return MeetingIntelligence::notEnabled; }
    MeetingAnswer answer(const QString&, const QList<MeetingQuestionPassage>&, const QString&,
                         const CancellationToken&) override
    {
        // A question that gets this far ends as cancelled, since there is no answer to return.
        throw Cancelled();
    }
};

// Gives an empty guess for any text, so no test depends on language detection.
class NoLanguages final : public LanguageIdentifier {
public:
    LanguageGuess identify(const QString&) const override { return {}; }
};

// Makes a meeting whose segments all contain the given word, so the number of segments is also the
// number of transcript matches for it. The first segment starts at 3725 seconds and the others
// follow one second apart. The record lists no speakers, so speaker-1 has no name to show, and it
// has no audio file.
MeetingRecord withTranscript(int n, const QString& startedAtUtc, const QString& word, int segments)
{
    MeetingRecord record = test::searchMeeting(n, QStringLiteral("Meeting %1").arg(n), startedAtUtc);
    for (int s = 0; s < segments; ++s)
        record.transcript.append(test::segment(QStringLiteral("system-%1").arg(s), QStringLiteral("speaker-1"),
                                               QStringLiteral("%1 number %2").arg(word).arg(s), 3725 + s));
    return record;
}

// Row `row` of a list model as a map of its role names to values.
QVariantMap rowOf(const QAbstractItemModel& model, int row)
{
    QVariantMap map;
    const QHash<int, QByteArray> roles = model.roleNames();
    // Keys the map by role name, the way a QML delegate sees the row, so the tests also cover the
    // names that the views bind to.
    for (auto role = roles.begin(); role != roles.end(); ++role)
        map.insert(QString::fromLatin1(role.value()), model.index(row, 0).data(role.key()));
    return map;
}

QVariantList rowsOf(const QAbstractItemModel& model)
{
    QVariantList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << rowOf(model, row);
    return rows;
}

// Holds a complete search window without its visual part: store, search model, question model and
// view, wired up and settled on the empty query before a test body starts.
class MeetingSearchViewModelTest : public ::testing::Test {
protected:
    MeetingSearchViewModelTest() : store(log)
    {
        // Two meetings on 10 March (the notes one first in the response, as it starts later),
        // one with a meeting document only on 2 February.
        MeetingRecord notes = test::notesMeeting(1, QStringLiteral("2026-03-10T15:00:00Z"));
        // Gives this meeting audio, which the detail test needs for its play button. Meeting 2
        // stays without a file for the opposite case.
        notes.systemFile = QStringLiteral("system.caf");
        store.library = {notes, withTranscript(2, QStringLiteral("2026-03-10T09:00:00Z"), QStringLiteral("alpha"), 3),
                         test::searchMeeting(3, QStringLiteral("Kickoff"), QStringLiteral("2026-02-02T09:00:00Z"),
                                             {QStringLiteral("Ana Lima")})};
        model = std::make_unique<MeetingSearchModel>(scheduler, QString(), kBerlin);
        model->update(store.library);
        ask = std::make_unique<MeetingAskModel>(
            std::make_shared<OffAnswerer>(), std::make_shared<NoLanguages>());
        // Fixes today to 12 March 2026, so the today cell of the calendar does not depend on the
        // day the tests run.
        view.setNow([] { return QDateTime::fromString(QStringLiteral("2026-03-12T12:00:00Z"), Qt::ISODate); });
        view.setStore(&store);
        view.setAsk(ask.get());
        // The model is attached last, when it already has the library and the view has its store;
        // settling then finishes the first search.
        view.setModel(model.get());
        settle();
    }

    void settle()
    {
        // Moves the manual time on by 0.13 seconds so that a delayed search becomes due, then
        // pumps events until the model reports that it is done. A failed assertion here leaves
        // this helper but not the test that called it.
        scheduler.advance(seconds(0.13));
        ASSERT_TRUE(test::pumpUntil([&] { return !model->isSearching(); }));
    }
    void search(const QString& query)
    {
        model->setQuery(query);
        settle();
    }
    // The rows are read from the model at each call, so a test sees the current state and must
    // call again after a change.
    QVariantList days() { return rowsOf(*view.timeline()->days()); }
    QVariantMap day(int index) { return rowOf(*view.timeline()->days(), index); }
    static const QAbstractItemModel& nested(const QVariantMap& row, const char* role)
    {
        // The row must hold an item model under this role, as a missing or different value gives a
        // null pointer. Day rows have one under meetings, and meeting rows have one under items.
        return *qobject_cast<QAbstractItemModel*>(row[QString::fromLatin1(role)].value<QObject*>());
    }
    QVariantMap group(int dayIndex, int index) { return rowOf(nested(day(dayIndex), "meetings"), index); }
    QVariantList itemsOf(int dayIndex, int index) { return rowsOf(nested(group(dayIndex, index), "items")); }

    // The order of these members matters on destruction, which runs backwards: the view goes
    // first, then the two models it points to, then scheduler, clock and store. The log comes
    // before the store because the store is constructed with it.
    QStringList log;
    test::FakeMeetingStore store;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<MeetingSearchModel> model;
    std::unique_ptr<MeetingAskModel> ask;
    MeetingSearchViewModel view;
};

TEST_F(MeetingSearchViewModelTest, TheTimelineGroupsDaysAndMeetings)
{
    // Empty query, scope all: notes, decisions and actions, and the meeting document of the
    // meeting without notes.
    search(QStringLiteral("alpha number"));
    // Both words occur only in meeting 2, so one day with one group is left, holding its three
    // segments.
    ASSERT_EQ(days().size(), 1);
    EXPECT_EQ(day(0)[QStringLiteral("dayNumber")].toString(), QStringLiteral("10"));
    const QVariantList items = itemsOf(0, 0);
    ASSERT_EQ(items.size(), 3);
    // The first segment starts at 3725 seconds, which is 3600 + 120 + 5 and so reads 1:02:05.
    EXPECT_EQ(items[0].toMap()[QStringLiteral("time")].toString(), QStringLiteral("1:02:05"));
    // The record has no name for speaker-1, so a general word takes its place.
    EXPECT_EQ(items[0].toMap()[QStringLiteral("detail")].toString(), QStringLiteral("Speaker"));
    // The line opens with the start time, so the test compares just the part after it.
    EXPECT_TRUE(group(0, 0)[QStringLiteral("facts")].toString().endsWith(QStringLiteral(" \u00B7 3 matches")));

    search(QString());
    ASSERT_EQ(days().size(), 2);
    EXPECT_EQ(group(0, 0)[QStringLiteral("meetingId")].toString(), test::searchUuid(1).toString(QUuid::WithoutBraces));
    const QVariantList notes = itemsOf(0, 0);
    const auto action = std::find_if(notes.begin(), notes.end(), [](const QVariant& item) {
        return item.toMap()[QStringLiteral("kindTitle")] == QStringLiteral("Action");
    });
    ASSERT_NE(action, notes.end());
    EXPECT_FALSE(action->toMap()[QStringLiteral("completed")].toBool());
    // This is action a1, with its owner and due text joined by a middle dot. The dismissed a2 has
    // neither, so it could not give this text.
    EXPECT_EQ(action->toMap()[QStringLiteral("detail")].toString(), QStringLiteral("Ana \u00B7 Friday"));
    EXPECT_TRUE(view.timeline()->showsCollapseAll());
    EXPECT_EQ(view.timeline()->timelineTitle(), QStringLiteral("Overview"));

    // Only the meeting document of Kickoff: no items, so nothing to collapse.
    model->setSelectedDate(QDateTime::fromString(QStringLiteral("2026-02-02T12:00:00Z"), Qt::ISODate));
    settle();
    ASSERT_EQ(days().size(), 1);
    EXPECT_FALSE(group(0, 0)[QStringLiteral("hasItems")].toBool());
    // Without items there is no count to show, and the line names the attendee instead.
    EXPECT_TRUE(group(0, 0)[QStringLiteral("facts")].toString().endsWith(QStringLiteral(" \u00B7 Ana Lima")));
    EXPECT_FALSE(view.timeline()->showsCollapseAll());
    EXPECT_EQ(view.timeline()->dayFilterText(), QStringLiteral("Feb 2"));
}

TEST_F(MeetingSearchViewModelTest, AFilterChangeExpandsEveryGroupAndScrollsUp)
{
    // Nothing is folded at the start, so this toggle folds all meetings.
    view.timeline()->toggleAllCollapsed();
    EXPECT_TRUE(view.timeline()->allMeetingsCollapsed());
    EXPECT_TRUE(group(0, 0)[QStringLiteral("collapsed")].toBool());
    QSignalSpy scrolls(view.timeline(), &MeetingSearchTimelineModel::scrollToTopRequested);
    search(QStringLiteral("b"));
    // At least one request to scroll is enough; how many signals a change of query sends is not
    // part of the rule.
    EXPECT_GE(scrolls.count(), 1);
    EXPECT_TRUE(view.timeline()->collapsedMeetings().isEmpty());
    EXPECT_FALSE(view.timeline()->allMeetingsCollapsed());

    // A new response for the same filter keeps what is folded.
    view.timeline()->toggleCollapsed(test::searchUuid(1).toString(QUuid::WithoutBraces));
    scrolls.clear();
    // The same library arrives again by both routes, from the store and through a new search,
    // while the query stays as it was.
    store.setRecords(store.library);
    model->update(store.library);
    settle();
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(view.timeline()->collapsedMeetings(), QSet<QUuid>{test::searchUuid(1)});
}

// The results change row by row: a fold changes its meeting's row, a deleted meeting's row
// leaves, and the rows that stay keep their place in the view.
TEST_F(MeetingSearchViewModelTest, FoldsAndDeletionsChangeOnlyTheirRows)
{
    using Fatal = QAbstractItemModelTester::FailureReportingMode;
    MeetingSearchDaysModel& results = *view.timeline()->days();
    // The testers check the signals of a model against its contents during each change, and in
    // this mode an inconsistency ends the test program.
    QAbstractItemModelTester daysTester(&results, Fatal::Fatal);
    MeetingSearchMeetingsModel* march = results.meetings(QStringLiteral("2026-03-10"));
    ASSERT_NE(march, nullptr);
    QAbstractItemModelTester meetingsTester(march, Fatal::Fatal);
    ASSERT_EQ(march->rowCount(), 2);
    const QString first = test::searchUuid(1).toString(QUuid::WithoutBraces);
    const QString second = test::searchUuid(2).toString(QUuid::WithoutBraces);
    ASSERT_EQ(march->index(0).data(MeetingSearchMeetingsModel::MeetingIdRole).toString(), first);
    ASSERT_NE(march->items(second), nullptr);
    QAbstractItemModelTester itemsTester(march->items(second), Fatal::Fatal);
    // A persistent index follows its row when earlier rows are removed and becomes invalid on a
    // reset, so it shows whether the row of meeting 2 survived the changes below.
    const QPersistentModelIndex secondRow = march->index(1);
    QSignalSpy dayResets(&results, &QAbstractItemModel::modelReset);
    QSignalSpy meetingResets(march, &QAbstractItemModel::modelReset);
    QSignalSpy meetingChanges(march, &QAbstractItemModel::dataChanged);

    view.timeline()->toggleCollapsed(first);
    // One signal for one fold: the row of the other meeting must not be announced as changed.
    EXPECT_EQ(meetingChanges.count(), 1);
    EXPECT_TRUE(march->index(0).data(MeetingSearchMeetingsModel::CollapsedRole).toBool());
    EXPECT_FALSE(secondRow.data(MeetingSearchMeetingsModel::CollapsedRole).toBool());

    // Meeting 1 is taken out of the store while the search model keeps its old hits. Its row has
    // to leave at once, without a new search.
    store.setRecords({store.library[1], store.library[2]});
    ASSERT_EQ(march->rowCount(), 1);
    // The row of meeting 2 moved from 1 to 0 with the removal and was not built anew.
    EXPECT_EQ(secondRow.row(), 0);
    // The day keeps the same nested model object, so views bound to it stay connected.
    EXPECT_EQ(results.meetings(QStringLiteral("2026-03-10")), march);
    EXPECT_TRUE(dayResets.isEmpty());
    EXPECT_TRUE(meetingResets.isEmpty());
}

TEST_F(MeetingSearchViewModelTest, DeletedMeetingsLeaveTheFoldsAndTheSheet)
{
    view.timeline()->toggleAllCollapsed();
    view.timeline()->toggleCollapsed(test::searchUuid(2).toString(QUuid::WithoutBraces));
    // The first hit belongs to meeting 1, because it starts latest. Deleting that meeting below
    // must therefore close the sheet.
    view.selection()->openHit(model->response().hits.first().id);
    ASSERT_TRUE(view.selection()->hasSelection());
    ASSERT_EQ(view.selection()->selectedHit()->meetingID, test::searchUuid(1));

    store.setRecords({store.library[1], store.library[2]});
    EXPECT_FALSE(view.selection()->hasSelection());
    EXPECT_EQ(view.timeline()->collapsedMeetings(), QSet<QUuid>{test::searchUuid(2)});
    // Until the index catches up, the deleted meeting's hits draw no group.
    for (const QVariant& section : days())
        for (const QVariant& g : rowsOf(nested(section.toMap(), "meetings")))
            EXPECT_NE(g.toMap()[QStringLiteral("meetingId")].toString(), test::searchUuid(1).toString(QUuid::WithoutBraces));
}

TEST_F(MeetingSearchViewModelTest, ARequestedHitOpensOnceAndShowsItsMonth)
{
    // Moves the calendar from March 2026 to October 2025, so that February can appear only because
    // the requested hit brings it up.
    view.calendar()->stepMonth(-5);
    MeetingSearchHit requested = meetingDocumentHit(store.library[2]);
    model->setRequestedHit(requested);
    // The view takes the request during the setter and clears it, so the same request cannot open
    // a second time.
    EXPECT_EQ(model->requestedHit(), std::nullopt);
    EXPECT_EQ(view.selection()->selectedHit(), requested);
    EXPECT_EQ(view.calendar()->month(), QDate(2026, 2, 1));

    // Requested before a view is attached: taken as it attaches.
    view.setModel(nullptr);
    // The first view is detached by now and cannot take the request, which waits in the model
    // until this second view attaches.
    MeetingSearchViewModel later;
    model->setRequestedHit(meetingDocumentHit(store.library[0]));
    later.setModel(model.get());
    EXPECT_EQ(later.selection()->selectedHitId(), meetingDocumentHit(store.library[0]).id);
    EXPECT_EQ(later.calendar()->month(), QDate(2026, 3, 1));
}

TEST_F(MeetingSearchViewModelTest, TheMonthFollowsTheMatchingMeetings)
{
    EXPECT_EQ(view.calendar()->month(), QDate(2026, 3, 1)); // the first search matched March
    // The only match is on 2 February, outside the month on show, so the calendar moves there.
    search(QStringLiteral("kickoff"));
    EXPECT_EQ(view.calendar()->month(), QDate(2026, 2, 1));
    // Without a match there is no date to follow, so February stays. Showing all dates does not
    // move the calendar either.
    search(QStringLiteral("nothing-matches-this"));
    EXPECT_EQ(view.calendar()->month(), QDate(2026, 2, 1));
    view.calendar()->showAllDates();
    EXPECT_EQ(view.calendar()->month(), QDate(2026, 2, 1));
    EXPECT_EQ(view.filters()->meetingCountText(), QStringLiteral("0 meetings"));
}

// The month grid keeps its 42 cells: another month, a count or a selection changes them in place.
TEST_F(MeetingSearchViewModelTest, TheMonthGridChangesItsCellsInPlace)
{
    MeetingSearchCalendarCellsModel& cells = *view.calendar()->calendarCells();
    QAbstractItemModelTester tester(&cells, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Finds the cell of a date by its key, or gives -1 if the month on show has no such cell. Cell
    // numbers shift with the month and with the first day of the week, so they are looked up again
    // after each step.
    const auto cellOf = [&](const char* date) {
        for (int row = 0; row < cells.count(); ++row)
            if (cells.value(row, "dateKey").toString() == QLatin1String(date))
                return row;
        return -1;
    };
    // Six weeks of seven days, the same number for each month, which is what lets cells change
    // without rows coming or going.
    ASSERT_EQ(cells.count(), 42);
    ASSERT_GE(cellOf("2026-03-10"), 0);
    EXPECT_EQ(cells.value(cellOf("2026-03-10"), "meetingCount").toInt(), 2);
    EXPECT_TRUE(cells.value(cellOf("2026-03-12"), "isToday").toBool());
    // Whether the grid opens with a blank depends on the first day of the week: 1 March 2026 is a
    // Sunday. In both cases a cell has day 0 exactly when it has no date key.
    EXPECT_EQ(cells.value(0, "day").toInt() == 0, cells.value(0, "dateKey").toString().isEmpty());

    const QPersistentModelIndex first(cells.index(0));
    QSignalSpy resets(&cells, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&cells, &QAbstractItemModel::rowsRemoved);
    view.calendar()->stepMonth(-1);
    ASSERT_EQ(cells.count(), 42);
    // The index taken before the step is still valid, so the cell was kept and given new contents.
    EXPECT_EQ(first.row(), 0);
    ASSERT_GE(cellOf("2026-02-02"), 0);
    EXPECT_EQ(cells.value(cellOf("2026-02-02"), "meetingCount").toInt(), 1);
    EXPECT_EQ(cellOf("2026-03-10"), -1);
    view.calendar()->toggleDay(QStringLiteral("2026-02-02"));
    // Choosing a day changes the filter and so starts a search, which has to finish before the
    // cells are compared.
    settle();
    EXPECT_TRUE(cells.value(cellOf("2026-02-02"), "isSelected").toBool());
    // Neither signal may come during the step or the selection; both would make a view throw away
    // its cells.
    EXPECT_EQ(resets.count() + removals.count(), 0);
}

TEST_F(MeetingSearchViewModelTest, ReturnAsksOnlyQuestionsAndAnEmptyQueryDropsTheAnswer)
{
    // The first and last rows share a query: submitting leaves plain search words alone, while the
    // button asks them as they are. The middle row is a question, so submitting is enough.
    const struct {
        QString query;
        bool viaButton;
        bool asks;
    } cases[] = {
        {QStringLiteral("pricing for the spring launch"), false, false},
        {QStringLiteral("What did we decide about pricing?"), false, true},
        {QStringLiteral("pricing for the spring launch"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // Brings the question model back to idle, so that another state afterwards can only come
        // from this row.
        ask->clear();
        model->setQuery(c.query);
        c.viaButton ? view.question()->askNow() : view.question()->submit();
        // The answerer is off, so a question ends in a failure and not in an answer. Any state
        // other than idle shows that it was asked.
        EXPECT_EQ(ask->state() != MeetingAskModel::State::idle, c.asks);
    }
    QSignalSpy focus(&view, &MeetingSearchViewModel::focusSearchRequested);
    model->setQuery(QStringLiteral("more words"));
    // Typing other words keeps the result of the last question; clearing the query below is what
    // drops it and puts the focus back in the search field.
    EXPECT_NE(ask->state(), MeetingAskModel::State::idle);
    view.filters()->clearQuery();
    EXPECT_EQ(model->query(), QString());
    EXPECT_EQ(ask->state(), MeetingAskModel::State::idle);
    EXPECT_EQ(focus.count(), 1);
}

TEST_F(MeetingSearchViewModelTest, TheFooterShowsWhenMoreMatchedThanListed)
{
    // Together 150 + 100 = 250 segments match, more than the 200 that are listed. The counter
    // still gives all 250 and the footer explains the difference.
    store.setRecords({withTranscript(5, QStringLiteral("2026-03-01T09:00:00Z"), QStringLiteral("gamma"), 150),
                      withTranscript(6, QStringLiteral("2026-03-02T09:00:00Z"), QStringLiteral("gamma"), 100)});
    // The store change alone does not give the search model the new meetings, so they are passed
    // to it before the query is set.
    model->update(store.library);
    search(QStringLiteral("gamma"));
    EXPECT_EQ(view.timeline()->footerText(), QStringLiteral("Showing 200 items. Choose a day or refine your search to see more."));
    EXPECT_EQ(view.filters()->hitCountText(), QStringLiteral("250 matches"));
    view.calendar()->toggleDay(QStringLiteral("2026-03-02"));
    settle();
    // The chosen day has 100 matches, which all fit in the list, so the footer is empty.
    EXPECT_EQ(view.timeline()->footerText(), QString());
}

TEST_F(MeetingSearchViewModelTest, TheDetailFollowsTheHitAndTheStore)
{
    search(QStringLiteral("budget"));
    // Returns the first hit of this kind in the meeting, in response order. If there is none it
    // returns an empty hit, and the checks after opening it then fail.
    const auto find = [&](MeetingSearchHitKind kind, const QUuid& meeting) {
        for (const MeetingSearchHit& h : model->response().hits)
            if (h.kind == kind && h.meetingID == meeting)
                return h;
        return MeetingSearchHit{};
    };
    MeetingSearchDetailModel& detail = *view.selection()->detail();
    view.selection()->open(find(MeetingSearchHitKind::transcript, test::searchUuid(1)));
    EXPECT_EQ(detail.caption(), QStringLiteral("Matching transcript"));
    EXPECT_TRUE(detail.showsTranscript());
    EXPECT_TRUE(detail.showsPlay());
    EXPECT_TRUE(detail.playEnabled());
    detail.play();
    // Two segments of the meeting mention the budget, at 4 and at 9 seconds. The first was opened,
    // so playback has to start at 4.
    EXPECT_EQ(store.calls.last(), QStringLiteral("seek Zephyr sync 4 play"));

    store.setActive(test::searchUuid(2));
    // Another meeting being active blocks playback of this one. The next line removes that again,
    // so the later steps are not affected by it.
    EXPECT_FALSE(detail.playEnabled());
    store.setActive(std::nullopt);

    // A meeting without audio, and a decision without a time, have no play button.
    search(QStringLiteral("alpha"));
    view.selection()->open(find(MeetingSearchHitKind::transcript, test::searchUuid(2)));
    EXPECT_FALSE(detail.showsPlay());
    search(QString());
    // The sheet of meeting 2 is still open while the query is emptied, so its caption changes from
    // a match to a plain transcript.
    EXPECT_EQ(detail.caption(), QStringLiteral("Transcript"));
    view.selection()->open(find(MeetingSearchHitKind::decision, test::searchUuid(1)));
    EXPECT_FALSE(detail.showsPlay());

    // Closing stops playback only when this meeting is loaded.
    store.calls.clear();
    store.setPlaying(test::searchUuid(1), true);
    // Entry 1 of the library is meeting 2, while meeting 1 is the one playing, so closing this
    // sheet must not reach the player.
    view.selection()->open(meetingDocumentHit(store.library[1]));
    view.selection()->closeDetail();
    EXPECT_TRUE(store.calls.isEmpty());
    // The same steps on the meeting that is playing: now closing has to send exactly one stop.
    view.selection()->open(find(MeetingSearchHitKind::decision, test::searchUuid(1)));
    view.selection()->closeDetail();
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("stopPlayback")});
    EXPECT_FALSE(view.selection()->hasSelection());
}

// Each change notifies every property of the window whose value it moves, and none of the
// listed ones it leaves: their bindings are not evaluated again.
TEST_F(MeetingSearchViewModelTest, AChangeNotifiesOnlyWhatItMoves)
{
    // Groups of properties that belong to one part of the window, added to the quiet lists below
    // when a change should leave that whole part alone.
    const QStringList menus{"topicLabel", "topicOptions", "topicEnabled", "personLabel", "personOptions"};
    const QStringList month{"monthKey", "monthTitle", "yearText", "direction", "weekdaySymbols"};
    const QStringList field{"showsClear", "showsAsk", "errorMessage", "scopeIndex"};
    const QStringList selection{"hasSelection", "selectedHitId"};
    // The cases run in order on the same window, and each starts from the state the last one left.
    // The query leaves meeting 2 as the only match, so folding it in the last case folds
    // everything. The month step comes before the chosen day, so 10 March is chosen while February
    // is on show, and the month must stay quiet.
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList moved;
        QStringList quiet;
    } cases[] = {
        {"a query", [&] { search(QStringLiteral("alpha")); }, {"showsClear", "showsAsk", "legendText", "timelineTitle"},
         menus + month + selection + QStringList{"hasDay", "dayFilterText", "errorMessage", "scopeIndex", "showsAnswer"}},
        {"a month step", [&] { view.calendar()->stepMonth(-1); }, {"monthKey", "monthTitle", "direction"},
         menus + field + selection + QStringList{"timelineTitle", "meetingCountText", "legendText", "contentMode"}},
        {"a chosen day", [&] { view.calendar()->toggleDay(QStringLiteral("2026-03-10")); settle(); },
         {"hasDay", "dayFilterText"}, menus + month + field + selection + QStringList{"legendText", "timelineTitle"}},
        {"a folded meeting", [&] { view.timeline()->toggleCollapsed(test::searchUuid(2).toString(QUuid::WithoutBraces)); },
         {"allMeetingsCollapsed"}, menus + month + field + selection + QStringList{"timelineTitle", "contentMode", "meetingCountText", "hasDay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, created just before the change, so notifications from earlier
        // cases are not counted.
        test::PropertyWatch watch(view);
        c.change();
        test::expectNotified(watch, c.moved, c.quiet);
    }
}

} // namespace
} // namespace korvel
