/*
 * Covers the meetings library: the QML tab with its rows, strip, banner and deletion dialog, and
 * the models behind it tested directly. View tests fill a fake store, load the tab with show() and
 * then act by clicking named items or changing the store. The store records each operation as a
 * string or a request, so a test can check both what a click asked for and how the tab reacts.
 * Model tests need no window and read properties straight after a change. Where loaders or layout
 * take part, the tests poll with a time limit instead of reading at once.
 */
#include "Core/Clock.h"
#include "Core/NotificationCenter.h"
#include "Meetings/Views/MeetingLibrarySectionModel.h"
#include "Meetings/Views/MeetingRecordingStripModel.h"
#include "Meetings/Views/RailPeeks.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "Core/Text/DrawnText.h"
#include "tests/Meetings/LongTextMeeting.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/PropertyWatch.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace korvel {
namespace {

// The flags decide which parts a meeting has to delete or show. With audio it gets a microphone
// file name, though no file is written; with notes it gets one transcript line and a summary that
// is present but empty.
MeetingRecord savedMeeting(const char* title, MeetingStatus status, bool audio, bool notes)
{
    MeetingRecord record;
    record.event.title = QString::fromUtf8(title);
    record.status = status;
    record.duration = 1800;
    if (audio)
        record.microphoneFile = kMeetingMicrophoneFileName;
    if (notes) {
        record.transcript.append(MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                          QStringLiteral("Hello"), 0, 1, MeetingAudioTrack::microphone});
        record.summary = MeetingSummary{};
    }
    return record;
}

// The meetings tab in a window on the offscreen platform, over a fake store.
class LibraryView : public ::testing::Test {
protected:
    // Turns any QML warning collected during the test into a failure, even when each check in the
    // test passed.
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    void show()
    {
        view = quick.show("import Korvel.Meetings.Views\nMeetingLibrarySection { width: 360 }",
                          {{"store", quick.object(&store)}}, {360, 1200});
        ASSERT_TRUE(view) << quick.warnings.join(QLatin1Char('\n')).toStdString();
        // Lets the first layout finish, so that tests may read sizes and visibility directly after
        // show().
        ASSERT_TRUE(quick.settle());
    }
    // Waits until the rows expanded are `want` (a hang bound); false when they never are.
    bool expandsTo(const QStringList& want) const { return test::pumpUntil([&] { return expanded() == want; }); }

    QQuickItem* find(const char* name, int index = 0) const
    {
        const auto found = test::namedItems(view, QString::fromLatin1(name));
        return index < found.size() ? found.at(index) : nullptr;
    }
    // The row of the meeting with this title.
    QQuickItem* row(const QString& title) const
    {
        for (QQuickItem* item : test::namedItems(view, QStringLiteral("meetingRow"))) {
            if (item->property("row").value<QObject*>()->property("title").toString() == title)
                return item;
        }
        return nullptr;
    }
    QQuickItem* inRow(const QString& title, const char* name) const
    {
        const auto found = test::namedItems(row(title), QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Empty when no row is expanded.
    QString selectedId() const { return view->property("model").value<QObject*>()->property("selectedId").toString(); }
    // The tab's properties carry ids as text without braces, while QUuid's default text has them,
    // so ids must be converted this way before comparing.
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }
    // The open slots below the rows: "strip <title>" or "detail <title>".
    QStringList expanded() const
    {
        // Strips come first and details after them, whatever the order of the rows. With one row
        // open at a time the list has at most one entry, and more would reveal a row that failed
        // to collapse.
        QStringList out;
        for (const char* slot : {"recordingStripSlot", "detailSlot"}) {
            for (QQuickItem* item : test::namedItems(view, QString::fromLatin1(slot))) {
                // Each row has both slots, and the inactive ones have nothing loaded.
                if (!item->property("active").toBool())
                    continue;
                // The slot itself does not know its meeting; the item around it does. The id is
                // then looked up in the store to get a readable title.
                const QString id = item->parentItem()->property("meetingId").toString();
                // A slot whose id matches no record adds nothing to the list.
                for (const MeetingRecord& r : store.records())
                    if (idText(r.id) == id)
                        out << QStringLiteral("%1 %2").arg(slot == QByteArray("detailSlot") ? "detail" : "strip", r.event.title);
            }
        }
        return out;
    }

    QStringList log;
    test::FakeMeetingStore store{log};
    test::QuickView quick;
    QQuickWindow& window = quick.window;
    QQuickItem* view = nullptr;
};

// The lazy list's rows follow the store's records row by row: a new meeting on top, a
// meeting that moves, meetings deleted; the rows that stay keep their delegates.
TEST(MeetingLibraryRows, FollowTheRecordsRowByRow)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    QList<MeetingRecord> records;
    for (const char* title : {"Standup", "Review", "Planning"})
        records.append(savedMeeting(title, MeetingStatus::ready, true, true));
    store.setRecords(records);
    MeetingLibrarySectionModel model;
    model.setStore(&store);
    QAbstractItemModel& rows = *model.rows();
    // Checks the model's signals against its contents on each change and aborts at the first
    // mismatch, such as a row count that changed without an insert or remove being announced.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    // A persistent index follows its row through inserts, moves and removals, but a model reset
    // would make it invalid. Its row number therefore shows whether the change was announced row
    // by row.
    const QPersistentModelIndex review = rows.index(1, 0);
    const auto idAt = [&](int row) { return rows.index(row, 0).data(MeetingLibraryRows::meetingIdRole).toString(); };
    ASSERT_EQ(idAt(1), meetingIDText(records[1].id));

    // The order becomes Retro, Standup, Review, Planning, which pushes Review from row 1 to row 2.
    records.prepend(savedMeeting("Retro", MeetingStatus::ready, true, true));
    store.setRecords(records);
    EXPECT_EQ(review.row(), 2);
    // Planning goes from the bottom to the top: Planning, Retro, Standup, Review. Review was not
    // the one moved, yet it lands on row 3.
    records.move(3, 0);
    store.setRecords(records);
    EXPECT_EQ(review.row(), 3);
    // Standup goes first, then Planning. Removing the higher index first keeps the lower one
    // valid, and Retro and Review remain, with Review on row 1.
    records.removeAt(2);
    records.removeAt(0);
    // Both removals reach the model in one call, so it has to handle two separate gaps in a single
    // update.
    store.setRecords(records);
    EXPECT_EQ(review.row(), 1);
    EXPECT_EQ(idAt(1), meetingIDText(records[1].id));
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(LibraryView, EmptyLibraryShowsTheEmptyStateAndTheSearchRowPosts)
{
    int searches = 0;
    QObject context;
    NotificationCenter::shared().observe(kSearchMeetingsNotification, &context, [&](const QVariant&) { ++searches; });
    show();
    EXPECT_TRUE(find("emptyLibrary")->isVisible());
    EXPECT_FALSE(find("meetingList")->isVisible());
    EXPECT_EQ(view->property("model").value<QObject*>()->property("countText").toString(), QStringLiteral("0"));
    // No offer and no error: neither draws, and neither leaves a gap.
    for (const char* name : {"callBanner", "libraryError"})
        EXPECT_FALSE(find(name)->isVisible()) << name;
    EXPECT_EQ(find("callBanner")->height(), 0);
    click(find("searchMeetingsButton"));
    // Polled, so the test does not depend on whether the notification is delivered during the
    // click or a little later.
    QTRY_COMPARE(searches, 1);

    store.setError(QStringLiteral("Recording isn’t ready yet. Try Record meeting again in a moment."));
    EXPECT_TRUE(find("libraryError")->isVisible());
}

TEST_F(LibraryView, RecordStartStopAndDeleteMoveTheExpansion)
{
    store.setRecords({savedMeeting("Design review", MeetingStatus::ready, true, true)});
    show();
    EXPECT_TRUE(expanded().isEmpty());
    click(find("recordMeetingButton"));
    ASSERT_EQ(store.startRequests.size(), 1);
    // A recording started from the library belongs to no calendar event, so it gets a general
    // title and no attendees.
    EXPECT_EQ(store.startRequests.front().title, QStringLiteral("Meeting"));
    EXPECT_TRUE(store.startRequests.front().attendees.isEmpty());
    EXPECT_FALSE(find("recordMeetingButton")->isEnabled()); // starting
    // The request was only noted until now. This call makes the fake store carry it out, which
    // separates the starting state from the recording one.
    store.runStart();
    EXPECT_TRUE(expandsTo(QStringList{QStringLiteral("strip Meeting")})) << expanded().join(u',').toStdString();
    EXPECT_FALSE(find("recordMeetingButton")->isEnabled()); // recording

    // Opening another row collapses the recording's; opening it again closes it.
    click(inRow(QStringLiteral("Design review"), "openMeetingButton"));
    EXPECT_TRUE(expandsTo(QStringList{QStringLiteral("detail Design review")})) << expanded().join(u',').toStdString();
    click(inRow(QStringLiteral("Meeting"), "openMeetingButton"));
    EXPECT_TRUE(expandsTo(QStringList{QStringLiteral("strip Meeting")})) << expanded().join(u',').toStdString();

    store.setActive(std::nullopt);
    // The expanded meeting stays the same when recording ends, but its slot changes from the strip
    // to the detail view.
    EXPECT_TRUE(expandsTo(QStringList{QStringLiteral("detail Meeting")})) << expanded().join(u',').toStdString();

    QList<MeetingRecord> left = store.records();
    // The new recording sits at the top of the list, so this deletes the expanded meeting and
    // leaves Design review, which must not open in its place.
    left.removeFirst();
    store.setRecords(left);
    EXPECT_TRUE(expandsTo({})) << expanded().join(u',').toStdString();
    EXPECT_EQ(selectedId(), QString());
}

// A meeting whose changes are not on disk says so in its own row, inside the row's height,
// until a save takes them.
TEST_F(LibraryView, AMeetingNotSavedYetSaysSoInItsRow)
{
    const MeetingRecord unsaved = savedMeeting("Budget review", MeetingStatus::ready, true, true);
    store.setRecords({savedMeeting("Standup", MeetingStatus::ready, true, true), unsaved});
    show();
    // The line exists in the row even while there is nothing to report, so the same item can be
    // watched as it appears and disappears.
    QQuickItem* line = inRow(QStringLiteral("Budget review"), "meetingSaveFailure");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());

    store.setSaveFailures({{unsaved.id, QStringLiteral("Couldn't save meeting.json. No space left on device")}});
    EXPECT_TRUE(test::pumpUntil([&] { return line->isVisible(); }));
    EXPECT_EQ(line->property("text").toString(),
              QStringLiteral("Not saved yet. Korvel keeps trying. Couldn't save meeting.json. No space left on device"));
    QQuickItem* unsavedRow = row(QStringLiteral("Budget review"));
    // The line's rectangle in the row's own coordinates. Its bottom must not pass the row's
    // height, or the text would run over the next row.
    const QRectF inside = line->mapRectToItem(unsavedRow, QRectF(0, 0, line->width(), line->height()));
    EXPECT_LE(inside.bottom(), unsavedRow->height());
    // Without this, a line of no height would pass the check above.
    EXPECT_GT(line->height(), 0);
    // Failures are keyed by meeting id, so neither the other row nor the tab's general error line
    // may react.
    EXPECT_FALSE(inRow(QStringLiteral("Standup"), "meetingSaveFailure")->isVisible());
    EXPECT_FALSE(find("libraryError")->isVisible());

    store.setSaveFailures({});
    EXPECT_TRUE(test::pumpUntil([&] { return !line->isVisible(); }));
}

TEST_F(LibraryView, FirstDisplayWhileRecordingOpensTheRecording)
{
    const MeetingRecord recording = savedMeeting("Standup", MeetingStatus::recording, true, false);
    store.setRecords({recording, savedMeeting("Earlier", MeetingStatus::ready, false, true)});
    // Set before show(): the tab gets no change signal for this recording and has to read the
    // state it finds when it loads.
    store.setActive(recording.id);
    show();
    EXPECT_EQ(selectedId(), idText(recording.id));
    EXPECT_EQ(expanded(), QStringList{QStringLiteral("strip Standup")});
}

TEST_F(LibraryView, ANarrowStripKeepsItsButtonsInsideByDroppingTheStopTitle)
{
    const MeetingRecord recording = savedMeeting("Standup", MeetingStatus::recording, true, false);
    store.setRecords({recording});
    store.setActive(recording.id);
    show();
    QQuickItem* title = find("stripStopTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisible());
    for (const double width : {360.0, 280.0}) {
        SCOPED_TRACE(width);
        view->setWidth(width);
        // The title shows at 360 and is dropped at 280. Waiting for the exact state also gives the
        // new width time to be laid out.
        EXPECT_TRUE(test::pumpUntil([&] { return title->isVisible() == (width == 360.0); }));
        QQuickItem* stop = find("stripStopButton");
        // The button's right edge in the view's coordinates, which must lie within the panel.
        EXPECT_LE(stop->mapToItem(view, QPointF(stop->width(), 0)).x(), width);
    }
}

// While a meeting records, its row counts with the strip, and the strip's capture line shows
// whole however narrow the panel.
TEST_F(LibraryView, TheRecordingsRowCountsAndTheCaptureLineShowsWhole)
{
    const MeetingRecord recording = savedMeeting("Standup", MeetingStatus::recording, true, false);
    store.setRecords({recording});
    store.setActive(recording.id);
    store.setElapsed(75);
    show();
    ASSERT_TRUE(row(QStringLiteral("Standup")));
    // A function, so that the row is looked up and its text read anew after each change of the
    // elapsed time.
    const auto detailLine = [&] {
        return row(QStringLiteral("Standup"))->property("row").value<QObject*>()->property("detailText").toString();
    };
    // 75 seconds are one minute and 15 seconds. The row and the strip must agree, since both show
    // the same recording.
    EXPECT_TRUE(detailLine().endsWith(QStringLiteral(" · 1:15"))) << detailLine().toStdString();
    EXPECT_EQ(find("stripElapsed")->property("text").toString(), QStringLiteral("1:15"));
    store.setElapsed(76);
    EXPECT_TRUE(detailLine().endsWith(QStringLiteral(" · 1:16"))) << detailLine().toStdString();

    // Pausing changes the strip's state, so the three widths are tried in both states.
    for (const bool paused : {false, true}) {
        store.setPaused(paused);
        for (const double width : {360.0, 280.0, 220.0}) {
            SCOPED_TRACE(testing::Message() << width << (paused ? " paused" : ""));
            view->setWidth(width);
            QQuickItem* capture = find("stripCapture");
            ASSERT_TRUE(capture);
            // Laid out anew for the width: whole and inside it, or the checks below say why not.
            test::pumpUntil([&] {
                return !capture->property("truncated").toBool()
                    && capture->mapToItem(view, QPointF(capture->width(), 0)).x() <= width;
            });
            EXPECT_FALSE(capture->property("truncated").toBool()) << capture->property("text").toString().toStdString();
            EXPECT_LE(capture->mapToItem(view, QPointF(capture->width(), 0)).x(), width);
        }
    }
}

TEST_F(LibraryView, StripControlsCallTheirOperationAndFollowTheEnableRules)
{
    const MeetingRecord recording = savedMeeting("Standup", MeetingStatus::recording, true, false);
    store.setRecords({recording});
    store.setActive(recording.id);
    show();
    for (const char* button : {"stripPauseButton", "stripStopButton", "stripMarkButton"})
        click(find(button));
    // The whole list is compared, so a click that called an extra operation, or called them in
    // another order, would fail as well.
    EXPECT_EQ(store.calls, (QStringList{"togglePause", "stop", "markMoment"}));

    // A mark at 65 seconds reads 1:05, with the seconds padded to two digits. Clearing the mark
    // brings back the button's ordinary title.
    store.setMarked(MeetingBookmark{QUuid::createUuid(), 65});
    EXPECT_EQ(find("stripMarkTitle")->property("text").toString(), QStringLiteral("Marked 1:05"));
    store.setMarked(std::nullopt);
    EXPECT_EQ(find("stripMarkTitle")->property("text").toString(), QStringLiteral("Mark moment"));

    // Both flags are set to see which one wins: the strip reports the saving, while the status
    // line in the row still says paused.
    store.setPaused(true);
    store.setStopping(true);
    EXPECT_EQ(find("stripStateWord")->property("text").toString(), QStringLiteral("SAVING"));
    for (const char* button : {"stripPauseButton", "stripStopButton", "stripMarkButton"})
        EXPECT_FALSE(find(button)->isEnabled()) << button;
    EXPECT_EQ(inRow(QStringLiteral("Standup"), "meetingStatusLine")->property("text").toString(), QStringLiteral("Paused"));

    // Saving has to end before the countdown is set, since the strip is about to offer to keep
    // recording.
    store.setStopping(false);
    // Thirty seconds from the real current time, because this test gives the view no clock of its
    // own. The deadline must still lie ahead while the test waits for the button.
    store.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), {}, ReferenceDate::fromDateTime(
                                                    QDateTime::currentDateTimeUtc().addSecs(30)), std::nullopt});
    ASSERT_TRUE(test::pumpUntil([&] { return find("keepRecordingButton") && find("keepRecordingButton")->isVisible(); }));
    click(find("keepRecordingButton"));
    EXPECT_EQ(store.calls.last(), QStringLiteral("keepRecording"));
    EXPECT_FALSE(find("stripRestoreLink")->isVisible()); // no activity model in the library
}

TEST_F(LibraryView, CallBannerAnswersTheStoresOffer)
{
    show();
    store.setCallOffer(MeetingDetectedCall{QStringLiteral("Zoom"), QStringLiteral("us.zoom"), {}});
    EXPECT_TRUE(find("callBanner")->isVisible());
    // The empty banner has no height, so a positive one shows that it now takes its space in the
    // tab.
    EXPECT_GT(find("callBanner")->height(), 0);
    click(find("callRecordButton"));
    EXPECT_EQ(store.calls, QStringList{"recordDetectedCall"});
    // A start under way blocks accepting the call, but the dismiss button below must still work.
    store.setStarting(true);
    EXPECT_FALSE(find("callRecordButton")->isEnabled());
    click(find("callDismissButton"));
    EXPECT_EQ(store.callOfferDismissals, 1);
    EXPECT_FALSE(find("callBanner")->isVisible());
}

TEST_F(LibraryView, DeletionDialogFollowsTheStoreWhileOpen)
{
    const MeetingRecord recording = savedMeeting("Standup", MeetingStatus::recording, true, false);
    const MeetingRecord ready = savedMeeting("Design review", MeetingStatus::ready, true, true);
    store.setRecords({recording, ready});
    store.setActive(recording.id);
    show();
    // The recording cannot be deleted: its button is off and asking opens nothing.
    EXPECT_FALSE(inRow(QStringLiteral("Standup"), "meetingDeleteButton")->isEnabled());
    // Calls the row's own function, because clicking the disabled button would not show whether
    // the row refuses by itself.
    QMetaObject::invokeMethod(row(QStringLiteral("Standup")), "ask");
    EXPECT_FALSE(row(QStringLiteral("Standup"))->property("confirmation").value<QObject*>()->property("visible").toBool());

    QQuickItem* readyRow = row(QStringLiteral("Design review"));
    click(inRow(QStringLiteral("Design review"), "meetingDeleteButton"));
    auto* dialog = readyRow->property("confirmation").value<QObject*>();
    QTRY_VERIFY(dialog->property("opened").toBool());
    // A dialog's content does not sit below the row in the item tree, so the search starts from
    // the dialog's content item.
    const auto choice = [&](const char* name) {
        const auto found = test::namedItems(dialog->property("contentItem").value<QQuickItem*>(), QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    };
    EXPECT_TRUE(choice("deleteRecordingOnly")->isVisible());
    EXPECT_TRUE(choice("deleteMeetingAndNotes")->isVisible());
    EXPECT_EQ(choice("deletionTitle")->property("text").toString(), QStringLiteral("Delete from Design review?"));
    EXPECT_TRUE(store.calls.isEmpty()); // asking only opened the dialog

    // Processing starts while the dialog is open: the recording-only choice goes.
    QList<MeetingRecord> records = store.records();
    // Index 1 is Design review, after the recording. Its status changes under the open dialog,
    // which must update without being reopened.
    records[1].status = MeetingStatus::summarizing;
    store.setRecords(records);
    EXPECT_FALSE(choice("deleteRecordingOnly")->isVisible());
    EXPECT_TRUE(choice("deletionMessage")->property("text").toString().startsWith(QStringLiteral("This removes")));

    click(choice("deleteMeetingAndNotes"));
    // The list was empty before this click, so exactly one operation was called, and it was the
    // one for the whole meeting.
    EXPECT_EQ(store.calls, QStringList{"deleteMeeting Design review"});
    QTRY_VERIFY(!dialog->property("visible").toBool());

    // The fake store only logged the deletion, so the row is still there to show the state between
    // the request and the removal.
    store.setDeleting({ready.id});
    EXPECT_FALSE(readyRow->isEnabled());
    EXPECT_TRUE(inRow(QStringLiteral("Design review"), "deletingIndicator")->isVisible());
}

// A meeting whose texts run to tens of thousands of characters: its row and its deletion
// dialog lay out no more of them than they can show.
TEST_F(LibraryView, LongTextsAreDrawnCut)
{
    store.setRecords({test::longTextMeeting()});
    show();
    // The allowance of 200 characters leaves room for text drawn around a cut one. An empty result
    // means that no item under the view holds a longer text.
    EXPECT_EQ(test::textsLongerThan(view, kDrawnTextLength + 200), QStringList());
    QQuickItem* longRow = test::namedItems(view, QStringLiteral("meetingRow")).value(0);
    ASSERT_TRUE(longRow);
    // The dialog's texts are checked separately, since they are created outside the view's own
    // tree.
    click(test::namedItems(longRow, QStringLiteral("meetingDeleteButton")).value(0));
    auto* dialog = longRow->property("confirmation").value<QObject*>();
    QTRY_VERIFY(dialog->property("opened").toBool());
    EXPECT_EQ(test::textsLongerThan(dialog->property("contentItem").value<QQuickItem*>(), kDrawnTextLength + 200),
              QStringList());
}

// The peek side of the rail's activity model, answering as set.
class FakePeeks final : public RailPeeks {
public:
    bool canManage = false;
    bool dismissed = false;
    QStringList restored;
    bool canManagePeek(const QString& moduleID) const override { return canManage && moduleID == "calendar"; }
    bool isPeekDismissed(const QString& moduleID) const override { return dismissed && moduleID == "calendar"; }
    void restorePeek(const QString& moduleID) override
    {
        restored << moduleID;
        dismissed = false;
        emit dismissalsChanged();
    }
};

TEST(MeetingRecordingStripModel, RestoreLinkOnlyWhenBothPeekChecksHold)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    MeetingRecordingStripModel strip;
    strip.setStore(&store);
    EXPECT_FALSE(strip.showsRestore()); // no activity model
    FakePeeks peeks;
    strip.setActivity(&peeks);
    // Three of the four combinations, with the fourth checked after the loop. The flags change
    // without a signal, so showsRestore() has to ask the peeks each time it is read.
    for (const auto& [canManage, dismissed] : {std::pair{false, false}, {true, false}, {false, true}}) {
        peeks.canManage = canManage;
        peeks.dismissed = dismissed;
        EXPECT_FALSE(strip.showsRestore()) << canManage << dismissed;
    }
    peeks.canManage = peeks.dismissed = true;
    EXPECT_TRUE(strip.showsRestore());
    int announced = 0;
    // Connected only now, so the signal from setActivity() is not counted and the restore must
    // account for exactly one.
    QObject::connect(&strip, &MeetingRecordingStripModel::activityChanged, [&] { ++announced; });
    strip.restorePeek();
    EXPECT_EQ(peeks.restored, QStringList{"calendar"});
    EXPECT_EQ(announced, 1);
    // The restore cleared the dismissal, so one of the two conditions no longer holds and the link
    // goes away.
    EXPECT_FALSE(strip.showsRestore());
}

TEST(MeetingRecordingStripModel, CountdownReadsTheClockAtEachTick)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    ManualClock clock{ReferenceDate{1000}};
    MeetingRecordingStripModel strip;
    // The strip takes the test's clock, so the seconds left depend on setNow() and not on how long
    // the test runs.
    strip.setClock(clock);
    strip.setStore(&store);
    store.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), ReferenceDate{990}, ReferenceDate{1014.2}, std::nullopt});
    // 1014.2 minus 1000 leaves 14.2 seconds, shown as 15: parts of a second round up, so the text
    // does not reach 0 before the deadline.
    EXPECT_EQ(strip.countdownText(), QStringLiteral("Stopping in 15 s"));
    EXPECT_EQ(strip.countdownMessage(), QString::fromUtf8("It’s been quiet for 3 minutes."));
    clock.setNow(ReferenceDate{1020});
    // The clock is now 5.8 seconds past the deadline, and the text stops at 0 instead of going
    // negative.
    EXPECT_EQ(strip.countdownText(), QStringLiteral("Stopping in 0 s"));
}

// A recording's second moves only the elapsed text; a pause moves the state and nothing else.
TEST(MeetingRecordingStripModel, AChangeNotifiesOnlyWhatItMoves)
{
    QStringList log;
    test::FakeMeetingStore store{log};
    MeetingRecordingStripModel strip;
    strip.setStore(&store);
    // Done before any watch exists, so the notifications for becoming active are not counted in
    // the cases below.
    store.setActive(QUuid::createUuid());
    // Properties that neither a passing second nor a pause may touch. They are listed by name, so
    // a new property of the strip is covered only once it is added here or to the list below.
    const QStringList rest{"markTitle", "markSymbol", "hasCountdown", "countdownText", "countdownMessage", "showsRestore"};
    const QStringList state{"stateWord", "dotTone", "isStopping", "pauseSymbol", "pauseLabel", "pauseHelp",
                            "captureText", "captureSymbol", "detailText", "canPause", "canStop", "canMark"};
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList moved, quiet;
    } cases[] = {
        {"a recording's second", [&] { store.setElapsed(61); }, {"elapsedText"}, state + rest},
        {"a pause", [&] { store.setPaused(true); }, {"stateWord", "pauseLabel"}, rest + QStringList{"elapsedText"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, so notifications from the change before do not carry over.
        // The strip itself is kept, which means the pause is applied to a recording already at 61
        // seconds.
        test::PropertyWatch watch(strip);
        c.change();
        test::expectNotified(watch, c.moved, c.quiet);
    }
}

// Where a view shows the language model's state itself (the Speech page), the models line
// leaves out why notes are not written; everywhere else it keeps it.
TEST(MeetingModelStatusView, LeavesOutTheNotesReasonWhereAskedTo)
{
    QStringList log;
    test::FakeMeetingStore store(log);
    store.setModelState({MeetingSpeakerModelState::Kind::ready, {}});
    store.setUnavailableReason(QStringLiteral("No language-model server answered, so no notes were written."));
    // The models are ready in both rounds and the reason is set in both, so the flag is the only
    // difference.
    for (const bool showsReason : {true, false}) {
        // One window per round, since the flag is handed over when the view is created. It is
        // destroyed before the store it refers to.
        test::QuickView quick;
        QQuickItem* view = quick.show("import Korvel.Meetings.Views\nMeetingModelStatus { width: 360; showsReady: true }",
                                      {{"store", quick.object(&store)}, {"showsReason", showsReason}}, {360, 400});
        ASSERT_TRUE(view) << quick.warnings.join(QLatin1Char('\n')).toStdString();
        QList<QQuickItem*> reason;
        ASSERT_TRUE(test::pumpUntil([&] {
            // The reason's item exists in both cases and is merely hidden when not wanted, so the
            // wait checks for exactly one item and then for its visibility.
            reason = test::namedItems(view, QStringLiteral("modelStatusReason"));
            return reason.size() == 1 && reason.front()->isVisible() == showsReason;
        })) << reason.size();
        // Hiding the reason must not hide the line around it.
        EXPECT_TRUE(view->isVisible()) << "the models line itself still shows";
        EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace korvel
