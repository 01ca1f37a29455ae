/*
 * Drives the QML meetings card of a single event and checks which blocks, rows and buttons it
 * shows as a fake store changes underneath it. A test usually fills the store and then calls
 * show(), which loads the card with the store, preferences, event and calendar as initial
 * properties. It then clicks buttons or changes the store and reads the result from named items or
 * from the card's model. Layout follows a change only after the event loop runs, so tests settle
 * or poll before they read rows. A QML warning raised along the way fails the test at teardown.
 */
#include "Core/UserDefaults.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace korvel {
namespace {

constexpr double kMonday = 700000000;
constexpr double kWeek = 7 * 86400;

// An occurrence of the weekly design review.
MeetingEventContext review(double start = kMonday)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Design review");
    event.attendees = {QStringLiteral("Ada"), QStringLiteral("Grace")};
    event.calendarItemIdentifier = QStringLiteral("work/review.ics");
    event.calendarIdentifier = QStringLiteral("work");
    event.occurrenceStart = ReferenceDate{start};
    return event;
}

// Gives a finished half-hour meeting with one spoken line. The start falls back to kMonday for an
// event without an occurrence start, so the record has a date either way.
MeetingRecord recorded(const MeetingEventContext& event, const char* line = "We ship on Friday.")
{
    MeetingRecord record;
    record.event = event;
    record.status = MeetingStatus::ready;
    record.startedAt = event.occurrenceStart.value_or(ReferenceDate{kMonday});
    record.duration = 1800;
    record.transcript.append(MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                      QString::fromUtf8(line), 0, 2, MeetingAudioTrack::microphone});
    return record;
}

// The meetings card of one event in a window on the offscreen platform, over a fake store.
class EventCard : public ::testing::Test {
protected:
    // Broken bindings and missing properties in QML only produce warnings, so without this check a
    // test could pass over a card that is partly broken.
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    // Loads the card afresh, and may be called more than once in a test. An all-day event is
    // expressed by handing over null preferences, not by a property of the event. An empty
    // calendar is replaced by one holding just the event. The ASSERT leaves only this function, so
    // a test goes on with a null view if loading failed.
    void show(const MeetingEventContext& event, bool allDay = false, bool canJoin = false,
              QList<MeetingEventContext> calendar = {})
    {
        if (calendar.isEmpty())
            calendar = {event};
        // The components are built once and kept, because a later show() in the same test hands
        // the same ones to the new card.
        if (!detailProbe) {
            // Stands in for the detail view the application puts in an open record's slot.
            detailProbe = std::make_unique<QQmlComponent>(&quick.engine);
            detailProbe->setData("import QtQuick\nItem { objectName: \"detailProbe\"; property QtObject store;"
                                 " property string meetingId; implicitHeight: 20 }",
                                 QUrl());
            // And for the live transcript the application puts under the recording strip.
            transcriptProbe = std::make_unique<QQmlComponent>(&quick.engine);
            transcriptProbe->setData("import QtQuick\nItem { objectName: \"transcriptProbe\"; implicitHeight: 20 }", QUrl());
        }
        view = quick.show("import Korvel.Meetings.Views\nMeetingEventSection { width: 360 }",
                          {{QStringLiteral("store"), test::QuickView::object(&store)},
                           {QStringLiteral("detailView"), test::QuickView::object(detailProbe.get())},
                           {QStringLiteral("liveTranscript"), test::QuickView::object(transcriptProbe.get())},
                           {QStringLiteral("event"), QVariant::fromValue(event)},
                           {QStringLiteral("calendarEvents"), QVariant::fromValue(calendar)},
                           {QStringLiteral("recordingPreferences"),
                            test::QuickView::object(allDay ? nullptr : &preferences)},
                           {QStringLiteral("canJoinMeeting"), canJoin}},
                          QSize(360, 1400));
        ASSERT_TRUE(view);
        settle();
    }
    // Runs the event loop for 20 ms so that queued calls, loaders and layout can catch up with a
    // change.
    void settle() { QTest::qWait(20); }

    QObject* card() const { return view->property("model").value<QObject*>(); }
    QString card(const char* property) const { return card()->property(property).toString(); }
    // The index counts in the order namedItems() returns, which need not be the order on screen.
    // An index past the end gives null, so tests can assert on the item.
    QQuickItem* find(const char* name, int index = 0) const
    {
        const auto found = test::namedItems(view, QString::fromLatin1(name));
        return index < found.size() ? found.at(index) : nullptr;
    }
    // Whether an item of that name shows (a row's slot: in any row).
    bool shows(const char* name) const
    {
        // A slot can be visible while it has nothing loaded, so an item with an "active" property
        // must be active too. Items without that property are judged by visibility alone.
        for (QQuickItem* item : test::namedItems(view, QString::fromLatin1(name)))
            if (item->isVisible() && (!item->property("active").isValid() || item->property("active").toBool()))
                return true;
        return false;
    }
    // The titles of the listed rows, and which one is open.
    QStringList rows() const
    {
        QStringList out;
        // Sorted by position, since the order of items in the tree need not match what the user
        // sees. The index given to open() counts the same way.
        for (QQuickItem* item : test::topToBottom(test::namedItems(view, QStringLiteral("meetingRow")))) {
            const QString title = item->property("row").value<QObject*>()->property("title").toString();
            out << (item->property("isExpanded").toBool() ? title + QStringLiteral(" (open)") : title);
        }
        return out;
    }
    // Waits until the rows listed are `want` (a hang bound): a list view lays out a change at
    // its next frame.
    bool listsRows(const QStringList& want) const { return test::pumpUntil([&] { return rows() == want; }); }
    void open(int row)
    {
        // The row must exist: at() does not accept an index past the end, and front() needs the
        // row to have its button.
        QQuickItem* item = test::topToBottom(test::namedItems(view, QStringLiteral("meetingRow"))).at(row);
        QMetaObject::invokeMethod(test::namedItems(item, QStringLiteral("openMeetingButton")).front(), "clicked");
        settle();
    }
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }

    // Declared before the store, which is constructed from it.
    QStringList log;
    test::FakeMeetingStore store{log};
    MemoryUserDefaults defaults;
    MeetingRecordingPreferences preferences{defaults};
    std::unique_ptr<QQmlComponent> detailProbe; // these outlive the view that loads them
    std::unique_ptr<QQmlComponent> transcriptProbe;
    // Declared after everything the card refers to, so it is destroyed first, while the store, the
    // preferences and the probe components still exist.
    test::QuickView quick;
    QQuickItem* view = nullptr;
};

TEST_F(EventCard, WithoutRecordsOrAnEarlierMeetingItShowsTheIntroductionAlone)
{
    show(review());
    EXPECT_EQ(card("block"), QStringLiteral("introduction"));
    EXPECT_TRUE(shows("recordingChoiceSlot"));
    EXPECT_TRUE(shows("introduction"));
    EXPECT_FALSE(shows("briefSlot"));
    EXPECT_FALSE(shows("recordsList"));
    EXPECT_FALSE(shows("cardError"));
    // A hidden banner must also give up its space, or the card would start with a gap.
    EXPECT_EQ(find("callBanner")->height(), 0);
    EXPECT_EQ(find("recordButtonTitle")->property("text").toString(), QStringLiteral("Record meeting"));
    EXPECT_EQ(find("recordHint")->property("text").toString(),
              QStringLiteral("Let everyone know you’re recording. Saved on this computer."));
}

TEST_F(EventCard, AnEarlierMeetingOfTheSeriesGivesTheBriefUntilTheFirstRecord)
{
    // Same identifiers, one week earlier: it counts as a past meeting of the series and feeds the
    // brief, but is not a record of this event.
    store.setRecords({recorded(review(kMonday - kWeek))});
    show(review());
    EXPECT_TRUE(shows("briefSlot"));
    EXPECT_TRUE(shows("introduction"));
    // The past meeting is still in the store, so it is the new record alone that takes the brief
    // away. The single row shows that last week's record is not listed here.
    store.setRecords({recorded(review()), recorded(review(kMonday - kWeek))});
    settle();
    EXPECT_FALSE(shows("briefSlot"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Design review")});
}

TEST_F(EventCard, AnAllDayEventHasNoRecordingChoice)
{
    show(review(), true);
    EXPECT_FALSE(shows("recordingChoiceSlot"));
    EXPECT_TRUE(shows("introduction"));
}

TEST_F(EventCard, DefaultEligibilityComesFromTheLinkOrTheAttendees)
{
    // With the setting on, the label depends on eligibility alone. With it off, the three cases
    // would read the same.
    preferences.setAutomaticallyRecordMeetings(true);
    struct Case {
        bool canJoin;
        bool attendees;
        const char* choice;
    };
    for (const Case& c : {Case{true, false, "Settings · On"}, Case{false, true, "Settings · On"},
                          Case{false, false, "Settings · Off"}}) {
        MeetingEventContext event = review();
        if (!c.attendees)
            event.attendees.clear();
        show(event, false, c.canJoin);
        // The property is compared with the ending of the expected label: "Settings · On" ends
        // with "On" and "Settings · Off" does not.
        EXPECT_EQ(card()->property("isDefaultEligible").toBool(), QString::fromUtf8(c.choice).endsWith("On"));
        EXPECT_EQ(find("recordingChoiceLabel")->property("text").toString(), QString::fromUtf8(c.choice));
    }
}

TEST_F(EventCard, WhileAnotherMeetingRecordsTheButtonWaits)
{
    MeetingEventContext other = review();
    other.calendarItemIdentifier = QStringLiteral("work/standup.ics");
    other.title = QStringLiteral("Standup");
    const MeetingRecord running = recorded(other);
    store.setRecords({running, recorded(review())});
    // The active record belongs to the standup, so this card stays on its records block and only
    // its button is held back.
    store.setActive(running.id);
    show(review());
    EXPECT_EQ(card("block"), QStringLiteral("records"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Design review")});
    EXPECT_FALSE(find("compactRecordButton")->isEnabled());
    EXPECT_EQ(find("recordHint")->property("text").toString(), QStringLiteral("Another meeting is recording."));
}

TEST_F(EventCard, RecordingThisEventShowsTheStripThenTheNewRecordOpened)
{
    const MeetingRecord earlier = recorded(review(), "First take.");
    store.setRecords({earlier});
    show(review());
    click(find("compactRecordButton"));
    // The fake store merely notes the request until runStart() is called, which holds the card in
    // its starting state long enough to check it.
    ASSERT_EQ(store.startRequests.size(), 1);
    EXPECT_TRUE(store.startRequests.front().matches(review()));
    EXPECT_EQ(find("recordButtonTitle")->property("text").toString(), QStringLiteral("Starting…"));
    EXPECT_FALSE(find("compactRecordButton")->isEnabled());

    store.runStart();
    settle();
    EXPECT_EQ(card("block"), QStringLiteral("recording"));
    EXPECT_TRUE(shows("recordingStripSlot"));
    EXPECT_TRUE(shows("transcriptProbe")); // the strip carries the live transcript
    for (const char* hidden : {"recordsList", "introduction", "briefSlot"})
        EXPECT_FALSE(shows(hidden)) << hidden;

    // Read while the recording runs. Once it stops, the same id has to turn up as the selected
    // record.
    const QString recording = card("currentId");
    store.setActive(std::nullopt);
    settle();
    EXPECT_EQ(card("block"), QStringLiteral("records"));
    EXPECT_EQ(card("selectedId"), recording);
    // Both records carry the same title, so the "(open)" suffix and the position show that the new
    // one is on top and expanded.
    EXPECT_TRUE(listsRows({QStringLiteral("Design review (open)"), QStringLiteral("Design review")}))
        << rows().join(u',').toStdString();
    EXPECT_TRUE(shows("detailSlot"));
    // The open record's slot holds the detail view, handed the store and the record.
    QQuickItem* detail = find("detailProbe");
    // Ends the test here if the slot is empty, since the lines below dereference the item.
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property("meetingId").toString(), recording);
    EXPECT_EQ(detail->property("store").value<QObject*>(), &store);
}

TEST_F(EventCard, OneRecordOpenAtATimeAndDeletionClearsIt)
{
    MeetingRecord newer = recorded(review(), "Second.");
    MeetingRecord older = recorded(review(), "First.");
    // Only the title differs, to tell the two rows apart. The identifiers and the start still
    // match the event, so both records are listed.
    older.event.title = QStringLiteral("Design review (first)");
    store.setRecords({newer, older});
    show(review());
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Design review"), QStringLiteral("Design review (first)")}));
    open(1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Design review"), QStringLiteral("Design review (first) (open)")}));
    open(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Design review (open)"), QStringLiteral("Design review (first)")}));
    // A second click on the open row closes it, whereas the click before moved the expansion from
    // one row to the other.
    open(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Design review"), QStringLiteral("Design review (first)")}));

    // Opens the newer record, so that the next call deletes the one being shown. The selection has
    // to become empty instead of passing to the record that is left.
    open(0);
    store.setRecords({older});
    settle();
    EXPECT_EQ(card("selectedId"), QString());
    EXPECT_TRUE(listsRows({QStringLiteral("Design review (first)")})) << rows().join(u',').toStdString();
}

TEST_F(EventCard, ARecordWhoseEventGotNewIdentifiersStaysListed)
{
    const MeetingRecord before = recorded(review());
    MeetingEventContext renamed = review();
    renamed.calendarItemIdentifier = QStringLiteral("work/review-moved.ics");
    store.setRecords({before});
    // The calendar holds only the renamed event, so nothing in it carries the identifier stored in
    // the record. Title and start are unchanged, and the record must still be found.
    show(renamed, false, false, {renamed});
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Design review")});
}

TEST_F(EventCard, ARefusedStartShowsTheStoreMessage)
{
    // Set before the card loads, so the button is seen disabled from its first state on.
    store.loading = true;
    show(review());
    EXPECT_FALSE(find("recordButton")->isEnabled());
    store.setError(QStringLiteral("Recording isn’t ready yet. Try Record meeting again in a moment."));
    // Read with no settling in between: the error has to show as soon as the store announces it.
    EXPECT_TRUE(shows("cardError"));
}

} // namespace
} // namespace korvel
