// Automatic stops, call offers, marked moments, the library load and availability.

#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "tests/Meetings/Store/StoreFixture.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace korvel;
using namespace korvel::test;

namespace {

// The start time tells calls apart: the same app with another startedAt counts as a new call,
// which may be offered again.
MeetingDetectedCall call(double startedAt, const QString& app = QStringLiteral("Zoom"))
{
    return {app, QStringLiteral("zoom.us"), ReferenceDate{startedAt}};
}

TEST_F(StoreTest, SilenceStopsTheRecordingEndToEnd)
{
    makeStore();
    const QUuid id = startRecording(event());
    // Ten seconds of sound come first, so the silence is measured from when the level drops. After
    // 181 s of it the countdown is running, and 16 s more see it through to the stop.
    capture->current.microphoneLevel = 0.5f;
    advance(10);
    capture->current.microphoneLevel = 0;
    advance(181);
    ASSERT_TRUE(store->callWatch().autoStopCountdown());
    EXPECT_EQ(store->callWatch().autoStopCountdown()->reason, MeetingStopReason::silence());
    advance(16);
    // The countdown starts the stop but does not finish it, so the event loop runs until the
    // recording has ended and its record can be checked.
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isRecording(); }));
    settle();
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.id, id);
    EXPECT_EQ(record.stopReason, MeetingStopReason::silence());
    EXPECT_FALSE(store->callWatch().autoStopCountdown());
}

TEST_F(StoreTest, KeepRecordingAndTheSwitchHoldTheCountdownOff)
{
    makeStore();
    startRecording(event());
    // Long enough for the countdown to appear but not to run out, so there is still a recording to
    // keep.
    advance(195);
    ASSERT_TRUE(store->callWatch().autoStopCountdown());
    store->callWatch().keepRecording();
    EXPECT_FALSE(store->callWatch().autoStopCountdown());
    advance(200); // silence stays disarmed until a sound
    EXPECT_FALSE(store->callWatch().autoStopCountdown());
    EXPECT_TRUE(store->recording().isRecording());
    stopAndWait();

    // The switch holds back the countdown for silence too, not just the one for a call that ends.
    store->callWatch().setStopsWhenCallEnds(false);
    startRecording(event());
    // Counting the signal also catches a countdown that came and went within the 400 s, which a
    // look at the end would miss.
    QSignalSpy countdowns(&store->callWatch(), &MeetingCallWatch::autoStopCountdownChanged);
    advance(400);
    EXPECT_EQ(countdowns.count(), 0);
    EXPECT_TRUE(store->recording().isRecording());
}

TEST_F(StoreTest, TheEventEndIsAskedOnTheFirstPassThenEvery120Seconds)
{
    makeStore();
    int asked = 0;
    // Replies that no end is known, so the recording goes on and the questions can be counted.
    store->callWatch().setEventEndDate([&](const MeetingEventContext&, auto reply) {
        ++asked;
        reply(std::nullopt);
    });
    startRecording(event());
    // The clock reads 1.5 s at the first check, 118.5 s at the second and 121.5 s at the third, so
    // the second question falls between the last two.
    advance(1.5);
    EXPECT_EQ(asked, 1);
    advance(117);
    EXPECT_EQ(asked, 1);
    advance(3);
    EXPECT_EQ(asked, 2);
    stopAndWait();

    // This event has a title but no times. There is no end to ask about, and 300 s bring no
    // further question.
    MeetingEventContext untimed;
    untimed.title = QStringLiteral("Zoom call");
    startRecording(untimed);
    advance(300);
    EXPECT_EQ(asked, 2);
}

TEST_F(StoreTest, CallOffers)
{
    makeStore();
    // Offered, declined, and never offered again while it lasts; a new call is offered.
    store->callWatch().updateCall(call(100), false);
    settle();
    EXPECT_EQ(store->callWatch().callOffer(), call(100));
    // The refusal belongs to the call that started at 100, so reporting that call again brings no
    // offer, while the one that started at 200 gets its own.
    store->callWatch().dismissCallOffer();
    EXPECT_FALSE(store->callWatch().callOffer());
    store->callWatch().updateCall(call(100), true);
    EXPECT_FALSE(store->callWatch().callOffer());
    store->callWatch().updateCall(call(200), false);
    EXPECT_EQ(store->callWatch().callOffer(), call(200));

    // Blocked by the voice recorder, then offered within 5 s once it clears.
    bool voiceRecording = true;
    store->recording().setCanStartRecording([&] { return !voiceRecording; });
    store->callWatch().updateCall(call(300), false);
    EXPECT_FALSE(store->callWatch().callOffer());
    // Nothing tells the store that the recorder is done; it finds out by asking the callback again
    // as time passes.
    voiceRecording = false;
    advance(5.1);
    EXPECT_EQ(store->callWatch().callOffer(), call(300));

    // A call seen while a meeting records is not offered, even after the stop.
    store->callWatch().updateCall(std::nullopt, false);
    EXPECT_FALSE(store->callWatch().callOffer());
    startRecording(event());
    store->callWatch().updateCall(call(400), true);
    EXPECT_FALSE(store->callWatch().callOffer());
    stopAndWait();
    // Longer than the wait that brought the blocked call's offer above, so a late offer would have
    // shown by now.
    advance(6);
    EXPECT_FALSE(store->callWatch().callOffer());

    // With offers off nothing is offered, yet accepting records under the app's name.
    store->callWatch().updateCall(std::nullopt, false);
    store->callWatch().setOffersToRecordCalls(false);
    store->callWatch().updateCall(call(500, QStringLiteral("Signal")), false);
    EXPECT_FALSE(store->callWatch().callOffer());
    // Works from the detected call, not from an offer, which is why it can record while offers are
    // switched off.
    store->callWatch().recordDetectedCall();
    ASSERT_TRUE(pumpUntil([&] { return store->recording().isRecording(); }));
    // Without a calendar event the title is the app's name followed by "call", and no occurrence
    // start is set.
    EXPECT_EQ(store->list().records().first().event.title, QStringLiteral("Signal call"));
    EXPECT_FALSE(store->list().records().first().event.occurrenceStart);
}

TEST_F(StoreTest, AnAcceptedCallRecordsUnderTheOngoingEvent)
{
    makeStore();
    // Set before the call is accepted, since the event it replies with supplies the title in place
    // of one made from the app's name.
    store->callWatch().setOngoingCallEvent([&](auto reply) { reply(std::make_pair(event(QStringLiteral("Standup")), ReferenceDate{})); });
    store->callWatch().updateCall(call(100), true);
    settle();
    store->callWatch().recordDetectedCall();
    ASSERT_TRUE(pumpUntil([&] { return store->recording().isRecording(); }));
    EXPECT_EQ(store->list().records().first().event.title, QStringLiteral("Standup"));
    EXPECT_FALSE(store->callWatch().callOffer());
}

TEST_F(StoreTest, MarksWithinTwoSecondsAreOne)
{
    // Two presses at the given recording times, in seconds, and the bookmarks that should remain.
    struct Case {
        const char* name;
        double first, second;
        QList<double> expected;
    };
    // The limit itself is outside the merge: 62.5 - 61 = 1.5 joins the first mark, while 63 - 61 =
    // 2 makes a second one.
    const Case cases[] = {
        {"1.5 s apart", 61.0, 62.5, {61.0}},
        {"exactly 2 s apart", 61.0, 63.0, {61.0, 63.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStore();
        const QUuid id = startRecording(event());
        QList<double> shown;
        // Collects the time of each mark as it is shown. The signal also comes when the mark is
        // taken away, and that one is skipped.
        QObject::connect(&store->recording(), &MeetingRecordingControl::markedMomentChanged, [&] {
            if (store->recording().markedMoment())
                shown.append(store->recording().markedMoment()->time);
        });
        for (const double time : {c.first, c.second}) {
            // The recording time is set by hand and is separate from the scheduler's clock, which
            // advance() moves to time how long a mark is shown.
            capture->current.elapsed = time;
            store->recording().markMoment();
            store->recording().markMoment(); // a second press while the first is taken: ignored
            // The first mark has to be shown before the time changes for the second, hence a count
            // of one and then of two.
            ASSERT_TRUE(pumpUntil([&] { return shown.size() == (time == c.first ? 1 : 2); }));
            advance(2);
        }
        // A merged press is still confirmed to the user, but with the time of the mark it joined:
        // 61 twice in the first case, 61 and 63 in the second.
        EXPECT_EQ(shown, (QList<double>{c.first, c.expected.last()}));
        QList<double> stored;
        for (const MeetingBookmark& b : store->list().records().first().bookmarks)
            stored.append(b.time);
        EXPECT_EQ(stored, c.expected);
        // The latest mark keeps its full 2.5 s.
        EXPECT_TRUE(store->recording().markedMoment());
        // The second mark has been up for 2 s, and 0.6 s more make 2.6, just past its 2.5. Had it
        // kept the first mark's timer, it would have gone 0.5 s after it appeared.
        advance(0.6);
        EXPECT_FALSE(store->recording().markedMoment());
        ASSERT_TRUE(pumpUntil([&] { return onDisk(id) && onDisk(id)->bookmarks.size() == c.expected.size(); }));
        // The store goes while the list that its signal handler writes to still exists; the next
        // case makes a new one.
        store.reset();
    }
}

TEST_F(StoreTest, MarksAreIgnoredWhilePaused)
{
    makeStore();
    startRecording(event());
    store->recording().togglePause();
    // Pausing takes effect later, so the test waits until the recording is paused and the change
    // is over before it marks.
    ASSERT_TRUE(pumpUntil([&] { return store->recording().isPaused() && !store->recording().isChangingPause(); }));
    store->recording().markMoment();
    settle();
    EXPECT_FALSE(store->recording().markedMoment());
    EXPECT_TRUE(store->list().records().first().bookmarks.isEmpty());
}

// Writes record files straight into the library folder before the store is made, so the tests see
// what loading does with them.
class LibraryTest : public StoreTest {
protected:
    // Returns the record so that the test knows its id. The start time is also part of the title,
    // which keeps the events of different records apart.
    MeetingRecord write(MeetingStatus status, double startedAt)
    {
        MeetingRecord record;
        record.status = status;
        record.startedAt = ReferenceDate{startedAt};
        record.event = event(QStringLiteral("M") + QString::number(startedAt));
        QDir().mkpath(meetingFolderPath(root(), record.id));
        writeFile(meetingRecordPath(root(), record.id), encodeMeetingRecord(record));
        return record;
    }

    // A ready meeting whose one other speaker is unnamed and Ann Lee is the one attendee
    // besides the user: the load completes the name.
    MeetingRecord writeWithUnnamedSpeaker(double startedAt)
    {
        // Writes the file twice: write() creates the folder and a bare record, and the call at the
        // end replaces it with the full one.
        MeetingRecord ready = write(MeetingStatus::ready, startedAt);
        // The first attendee has the account's name and so is the user, which leaves the second as
        // the one candidate for speaker-1. The name is made from the address.
        ready.event.attendees = {QStringLiteral("Dana Fox"), QStringLiteral("ann.lee@example.com")};
        ready.speakers = {{QStringLiteral("you"), QStringLiteral("You")},
                          {QStringLiteral("speaker-1"), QStringLiteral("Speaker 1")}};
        MeetingTranscriptSegment segment;
        segment.speakerID = QStringLiteral("speaker-1");
        segment.end = 30;
        segment.text = QStringLiteral("Hello");
        ready.transcript = {segment};
        writeFile(meetingRecordPath(root(), ready.id), encodeMeetingRecord(ready));
        return ready;
    }
};

TEST_F(LibraryTest, TheLoadCompletesNamesAndQueuesRecordedMeetings)
{
    const MeetingRecord recorded = write(MeetingStatus::recorded, 100);
    const MeetingRecord waiting = write(MeetingStatus::needsSpeakerModel, 200);
    // Unlike the two before it, an interrupted meeting is not expected to be processed by the
    // load.
    write(MeetingStatus::interrupted, 300);
    const MeetingRecord ready = writeWithUnnamedSpeaker(400);
    MeetingRecord named = write(MeetingStatus::ready, 500); // nothing to complete: not saved
    const QByteArray namedBytes = readFile(meetingRecordPath(root(), named.id));

    makeStore();
    ASSERT_EQ(store->list().records().size(), 5);
    // Idle means that the saves and the queued processing have finished, so statuses and files can
    // be compared.
    ASSERT_TRUE(pumpUntil([&] { return !store->isBusyForUpdate(); }));
    // Both were queued and run; without track files each fails.
    for (const MeetingRecord& r : store->list().records()) {
        if (r.id == waiting.id || r.id == recorded.id) {
            EXPECT_EQ(r.status, MeetingStatus::failed);
        }
    }
    const QList<MeetingSpeaker> speakers = onDisk(ready.id)->speakers;
    ASSERT_EQ(speakers.size(), 2);
    EXPECT_EQ(speakers[1].name, QStringLiteral("Ann Lee"));
    // Equal bytes show that a record the load had nothing to add to was not rewritten.
    EXPECT_EQ(readFile(meetingRecordPath(root(), named.id)), namedBytes);
    EXPECT_EQ(store->processing().speakerModelState().kind, MeetingSpeakerModelState::Kind::ready);
}

// The names are completed off the main thread after the records are shown; a rename made
// in between is the user's and stays.
TEST_F(LibraryTest, ARenameBeforeTheNamesAreCompletedStays)
{
    const MeetingRecord ready = writeWithUnnamedSpeaker(400);

    // The load must not have finished yet, so that the handler below is connected before the
    // records appear.
    makeStore(false);
    QMetaObject::Connection renameOnce;
    // The rename changes the records again, so the handler disconnects itself at the first list
    // that is not empty; otherwise it would queue one rename after another.
    renameOnce = QObject::connect(&store->list(), &MeetingList::recordsChanged, [&] {
        if (store->list().records().isEmpty())
            return;
        QObject::disconnect(renameOnce);
        // Queued: it runs after the completion started and before its result arrives.
        QMetaObject::invokeMethod(
            &store->list(),
            [&] { store->list().renameSpeaker(ready.id, QStringLiteral("speaker-1"), QStringLiteral("Bea Cole")); },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(pumpUntil([&] { return !store->list().isLoading() && !store->isBusyForUpdate(); }));
    settle();
    EXPECT_EQ(store->list().records().first().speakers[1].name, QStringLiteral("Bea Cole"));
    // The file is checked too: the late completion must not overwrite the user's name there
    // either.
    EXPECT_EQ(onDisk(ready.id)->speakers[1].name, QStringLiteral("Bea Cole"));
}

TEST_F(LibraryTest, AvailabilityRulesAndAStaleAnswer)
{
    using A = MeetingModelAvailability;
    using K = MeetingSpeakerModelState::Kind;
    // The two models' answers and the one state they combine to. A model that is unavailable wins
    // over one that needs a download, and its reason is passed on.
    struct Case {
        A speech, speakers;
        MeetingSpeakerModelState expected;
    };
    const Case cases[] = {
        {A::ready(), A::needsDownload(), {K::notInstalled, {}}},
        {A::unavailable("no speech"), A::ready(), MeetingSpeakerModelState::failed("no speech")},
        {A::needsDownload(), A::unavailable("no speakers"), MeetingSpeakerModelState::failed("no speakers")},
        {A::ready(), A::ready(), {K::ready, {}}},
    };
    makeStore();
    int n = 0;
    for (const Case& c : cases) {
        availability->answer = {c.speech, c.speakers, QStringLiteral("reason")};
        // A new locale name each time, since configuring the locale already in use would ask
        // nothing.
        store->processing().configure(QStringLiteral("xx_") + QString::number(++n));
        EXPECT_EQ(store->processing().speakerModelState().kind, K::checking);
        ASSERT_TRUE(pumpUntil([&] { return store->processing().speakerModelState().kind != K::checking; }));
        EXPECT_EQ(store->processing().speakerModelState(), c.expected);
        EXPECT_EQ(store->processing().summaryUnavailableReason(), QStringLiteral("reason"));
    }
    // "auto" with the current locale already set asks nothing.
    store->processing().configure(QStringLiteral("en_US"));
    ASSERT_TRUE(pumpUntil([&] { return store->processing().speakerModelState().kind != K::checking; }));
    const int asked = availability->asked.size();
    store->processing().configure(QStringLiteral("auto"));
    EXPECT_EQ(availability->asked.size(), asked);

    // An answer for a locale that was changed meanwhile is dropped.
    availability->hold = true;
    availability->answer = {A::unavailable("stale"), A::ready(), std::nullopt};
    store->processing().configure(QStringLiteral("de_DE"));
    availability->answer = {A::ready(), A::needsDownload(), std::nullopt};
    store->processing().configure(QStringLiteral("fr_FR"));
    // The later question, for fr_FR, is answered first and decides the state. The answer for de_DE
    // follows and would turn it to failed if it were still accepted.
    availability->held[1]();
    settle();
    EXPECT_EQ(store->processing().speakerModelState().kind, K::notInstalled);
    availability->held[0]();
    settle();
    EXPECT_EQ(store->processing().speakerModelState().kind, K::notInstalled);
}

TEST_F(LibraryTest, RecordsOfAnEventFollowNewIdentifiers)
{
    const MeetingRecord recorded = write(MeetingStatus::ready, 100);
    makeStore();
    // The same event under a new identifier. It can be matched to the old record by its other
    // details, but just when no second event could claim that record.
    MeetingEventContext renamed = recorded.event;
    renamed.calendarItemIdentifier = QStringLiteral("new-item");
    MeetingEventContext twin = renamed;
    twin.calendarItemIdentifier = QStringLiteral("twin-item");

    EXPECT_EQ(store->list().records(recorded.event, {}).size(), 1);
    EXPECT_EQ(store->list().records(renamed, {renamed}).size(), 1);           // one candidate
    EXPECT_EQ(store->list().records(renamed, {renamed, twin}).size(), 0);     // two candidates
    EXPECT_EQ(store->list().records(renamed, {renamed, recorded.event}).size(), 0); // still listed itself
}

TEST_F(StoreTest, JoinReportsALinkThatDoesNotOpen)
{
    makeStore();
    // The error is there as soon as join() returns, without running the event loop.
    store->recording().join(QUrl(QStringLiteral("https://meet.example.com/abc")));
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), QStringLiteral("The meeting link couldn’t be opened."));
}

// The opener may find only after it answered that no application takes the link: the store
// says so then, and the caller hears why, after join() returned in every case.
TEST_F(StoreTest, JoinTellsItsCallerWhyTheLinkDidNotOpen)
{
    std::function<void(LinkFailure)> opener;
    bool answer = true;
    // Keeps the failure callback so that the test decides when the opener reports. The lambda
    // reads `answer` by reference, so changing it later affects the store already made.
    openLink = [&](const QUrl&, std::function<void(LinkFailure)> failed) {
        opener = std::move(failed);
        return answer;
    };
    makeStore();
    const QUrl link(QStringLiteral("https://meet.example.com/abc"));
    std::optional<LinkFailure> heard;
    const auto join = [&] {
        heard.reset();
        store->recording().setErrorMessage(std::nullopt);
        store->recording().join(link, [&](LinkFailure failure) { heard = failure; });
    };

    // The opener accepts the link, so there is no message until it calls back with a failure.
    join();
    EXPECT_FALSE(store->recording().errorMessage());
    opener(LinkFailure::noApplication);
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), QStringLiteral("The meeting link couldn’t be opened."));
    EXPECT_EQ(heard, LinkFailure::noApplication);

    answer = false; // a refusal, told again by the opener on a later turn
    join();
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), QStringLiteral("The meeting link couldn’t be opened."));
    // The message is set at once on a refusal, but the caller has to wait for the opener to give
    // the reason.
    EXPECT_FALSE(heard);
    opener(LinkFailure::refused);
    EXPECT_EQ(heard, LinkFailure::refused);

    openLink = nullptr; // no opener at all
    makeStore();
    join();
    EXPECT_FALSE(heard);
    // With no opener to call back, the store itself tells the caller, on a later turn of the event
    // loop.
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard, LinkFailure::noApplication);
}

TEST_F(StoreTest, SelfNamesAreTheEventUserThenTheAccount)
{
    makeStore();
    MeetingRecord record;
    record.event.currentUser = QStringLiteral(" Dana ");
    // The event's user is trimmed and comes first, followed by the account name.
    EXPECT_EQ(store->recordKeeper().selfNames(record), (QStringList{QStringLiteral("Dana"), QStringLiteral("Dana Fox")}));
    // The same store sees the cleared name, so it is read on each call. Missing names are left out
    // and not listed as blanks.
    accountName.clear();
    record.event.currentUser.reset();
    EXPECT_TRUE(store->recordKeeper().selfNames(record).isEmpty());
}

// The account name can come from the account database; the load reads it with the speaker
// names, on the store's worker.
TEST_F(StoreTest, TheLoadReadsTheAccountNameOffTheMainThread)
{
    // Atomic because the hook below runs on the store's worker while the test reads the values on
    // the main thread.
    std::atomic<int> reads = 0;
    std::atomic<bool> onMainThread = false;
    accountRead = [&] {
        ++reads;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            onMainThread = true;
    };
    makeStore();
    // Without at least one read, the check on the thread would pass and prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_FALSE(onMainThread.load());
}

} // namespace

namespace {

TEST(MeetingStoreLibraryDirectory, TheSandboxKeepsItsOwnLibrary)
{
    // Has to exist before the paths are asked for and until they are compared, as they are
    // expected under its data folder.
    const TemporaryHome home;
    EXPECT_EQ(meetingStoreLibraryDirectory(QStringLiteral("app.korvel.sandbox")),
              home.dataHome() + QStringLiteral("/Korvel Sandbox/Meetings"));
    EXPECT_EQ(meetingStoreLibraryDirectory(QStringLiteral("app.korvel.Korvel")),
              home.dataHome() + QStringLiteral("/Korvel/Meetings"));
}

} // namespace
