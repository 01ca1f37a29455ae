// Starting, observing, pausing, stopping and quitting a meeting recording.

#include "Meetings/Store/MeetingStartError.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Store/StoreFixture.h"

#include <QSignalSpy>

#include <atomic>
#include <future>

using namespace korvel;
using namespace korvel::test;

namespace {

// Runs a meeting recording through the store against a scripted capture and a test clock, then
// checks the same outcome in the meeting list, in the record on disk and in the reported error.
// Most tests hold an asynchronous reply (a start, a status read, the live transcript's cleanup),
// act while it is outstanding, and release it to fix the order of events. StopTest builds a
// ten-second recording on top of this, so that its tests only vary how the recording ends. A store
// must exist before the capture is scripted, and resetting it and making another stands for the
// next launch.
const QString kAnotherMeeting = QStringLiteral("Another meeting is recording. Stop it before starting this one.");
const QString kNotReady = QStringLiteral("Recording isn’t ready yet. Try Record meeting again in a moment.");
const QString kVoiceRecording = QStringLiteral("Finish your voice recording before starting a meeting.");

TEST_F(StoreTest, StartGuardsAndFailures)
{
    // Decides what the start's check answers: none passes no check at all, never refuses at the
    // first question, thenNot agrees once and refuses from then on.
    enum class Eligibility { none, never, thenNot };
    struct Case {
        const char* name;
        bool loaded = true;
        bool voiceRecording = false;
        Eligibility eligibility = Eligibility::none;
        std::optional<MeetingAudioCaptureError> captureError;
        bool trashRefuses = false;
        QString message;
        bool madeFolder = false; // the start got as far as its folder
    };
    // The rows follow the order in which a start can fail. The first three end before a folder
    // exists and leave madeFolder at false; the others set it, because there is something to clear
    // away.
    const Case cases[] = {
        {"library still loading", false, false, Eligibility::none, std::nullopt, false, kNotReady},
        {"voice recorder busy", true, true, Eligibility::none, std::nullopt, false, kVoiceRecording},
        {"no longer scheduled before anything was made", true, false, Eligibility::never, std::nullopt, false,
         errorMessage(MeetingStartError::noLongerScheduled)},
        {"no longer scheduled once the capture ran", true, false, Eligibility::thenNot, std::nullopt, false,
         errorMessage(MeetingStartError::noLongerScheduled), true},
        {"microphone denied", true, false, Eligibility::none, MeetingAudioCaptureError::microphoneDenied, false,
         errorMessage(MeetingAudioCaptureError::microphoneDenied), true},
        {"microphone denied and the Trash refuses", true, false, Eligibility::none,
         MeetingAudioCaptureError::microphoneDenied, true, errorMessage(MeetingAudioCaptureError::microphoneDenied),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trash list and its refusal belong to the fixture and outlive each store, so every
        // case sets them afresh.
        trashed.clear();
        trashRefuses = c.trashRefuses;
        makeStore(c.loaded);
        store->recording().setCanStartRecording([&] { return !c.voiceRecording; });
        if (c.captureError)
            capture->startError = captureError(*c.captureError);
        int checks = 0;
        MeetingStartCheck eligible;
        if (c.eligibility != Eligibility::none) {
            eligible = [&](std::function<void(bool)> reply) {
                ++checks;
                // For thenNot the first question finds checks at 1 and gets true, the second finds
                // 2 and gets false. For never the first comparison already fails, so the answer is
                // false at once.
                reply(c.eligibility == Eligibility::thenNot && checks == 1);
            };
        }
        // With Eligibility::none the check is an empty function, so this also covers a start that
        // has nothing to ask.
        store->recording().start(event(), eligible);
        ASSERT_TRUE(pumpUntil([&] { return !store->recording().isStarting(); }));
        settle();

        EXPECT_EQ(store->recording().errorMessage().value_or(QString()), c.message);
        EXPECT_TRUE(store->list().records().isEmpty());
        EXPECT_FALSE(store->recording().isRecording());
        // Nothing of the meeting stays in the library: moved to the Trash, or removed when
        // the Trash refused.
        EXPECT_TRUE(folders().isEmpty()) << folders().join(',').toStdString();
        // With the microphone denied and the Trash refusing, this is true && !true, so nothing may
        // be listed as trashed although the folder is gone.
        EXPECT_EQ(!trashed.isEmpty(), c.madeFolder && !c.trashRefuses);
        // Here the capture had started before the second answer came, so the refusal has to cancel
        // it, and only once.
        if (c.eligibility == Eligibility::thenNot) {
            EXPECT_EQ(capture->cancels, 1);
        }
        store.reset();
        // The next load shows no meeting either.
        makeStore();
        EXPECT_TRUE(store->list().records().isEmpty());
        // The error lived in the store that failed, so a new one begins without it.
        EXPECT_TRUE(store->recording().errorMessage().value_or(QString()).isEmpty());
        store.reset();
    }
}

// Holds the first start inside the capture, so that the second call meets a start under way and
// later calls meet a running recording. The first situation is silent, the second reports an error
// unless the event is the one being recorded.
TEST_F(StoreTest, ASecondStartWhileOneRecordsOrStarts)
{
    makeStore();
    capture->holdStart = true;
    store->recording().start(event());
    ASSERT_TRUE(pumpUntil([&] { return bool(capture->releaseStart); }));
    store->recording().start(event(QStringLiteral("Other"))); // a start is under way: nothing
    EXPECT_FALSE(store->recording().errorMessage());
    EXPECT_EQ(capture->starts, 1);
    // Cleared before the release, so that the untimed recording started further down on the same
    // capture is not held as well.
    capture->holdStart = false;
    capture->releaseStart();
    ASSERT_TRUE(pumpUntil([&] { return store->recording().isRecording(); }));
    settle();

    store->recording().start(event()); // the same event is recording
    EXPECT_FALSE(store->recording().errorMessage());
    store->recording().start(event(QStringLiteral("Other")));
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), kAnotherMeeting);

    // Without an occurrence start no event is the same as the recording one.
    stopAndWait();
    MeetingEventContext untimed;
    untimed.title = QStringLiteral("Zoom call");
    startRecording(untimed);
    // The very same context is passed twice and is still refused: an equal title is not enough to
    // identify an event.
    store->recording().start(untimed);
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), kAnotherMeeting);
}

TEST_F(StoreTest, ASuccessfulStartShowsAndSavesTheMeeting)
{
    makeStore();
    // Moves the clock away from where the store was made, so startedAt has to come from the moment
    // of the start, and elapsed has to be 0 in spite of these 3 s.
    clock.advance(seconds(3));
    const QUuid id = startRecording(event());
    ASSERT_EQ(store->list().records().size(), 1);
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.id, id);
    EXPECT_EQ(record.status, MeetingStatus::recording);
    EXPECT_EQ(record.microphoneFile, QStringLiteral("microphone.caf"));
    EXPECT_EQ(record.systemFile, QStringLiteral("system.caf"));
    EXPECT_EQ(record.startedAt, clock.now());
    EXPECT_EQ(store->recording().elapsed(), 0);
    EXPECT_FALSE(store->recording().isPaused());
    // The capture writes straight into the meeting's own folder, which is why the record needs
    // only bare file names.
    EXPECT_EQ(capture->directory, meetingFolderPath(root(), id));
    // This wait may also end because the store is no longer busy. The next one insists on the
    // file, since onDisk() is empty until there is a record and is dereferenced below.
    ASSERT_TRUE(pumpUntil([&] { return !store->isBusyForUpdate() || onDisk(id).has_value(); }));
    ASSERT_TRUE(pumpUntil([&] { return onDisk(id).has_value(); }));
    EXPECT_EQ(onDisk(id)->status, MeetingStatus::recording);
}

// The store learns of the capture's progress by reading its status at intervals. The test sets
// that status by hand and moves the clock just over a second, so that a read falls due.
TEST_F(StoreTest, TheLoopCopiesStatusAndStopsOnAnInterruption)
{
    makeStore();
    // Otherwise the fake's elapsed time would move with the clock and overwrite the 4.5 set below.
    elapsedFollowsClock = false;
    const QUuid id = startRecording(event());
    capture->current.elapsed = 4.5;
    advance(1.1);
    EXPECT_EQ(store->recording().elapsed(), 4.5);
    // Nobody calls stop here: the loop finds the message in its next read, ends the recording
    // itself and passes the text on as the error.
    capture->current.interruptionMessage = QStringLiteral("The microphone was disconnected.");
    advance(1.1);
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isRecording(); }));
    settle();
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), QStringLiteral("The microphone was disconnected."));
    // A stopped recording must leave no loop behind, so three more seconds may not add a single
    // read.
    const int reads = capture->statusReads;
    advance(3);
    EXPECT_EQ(capture->statusReads, reads);
    EXPECT_EQ(store->list().records().first().id, id);
}

// Korvel ended while recording, as by SIGKILL: the record on disk already holds the offsets the
// capture reported, so the recovered meeting's tracks play in step and it lasts as long as they do.
TEST_F(StoreTest, ARecordingCutOffAfterItsOffsetsWereKnownIsRecoveredWithThem)
{
    makeStore();
    const QUuid id = startRecording(event());
    advance(1.1);
    // The offsets arrive in separate reads, so the record has to be saved again for the second
    // one. Both values are exact in binary, which lets the test compare them with ==.
    capture->current.microphoneOffset = 0.25;
    advance(1.1);
    capture->current.systemOffset = 0.625;
    advance(1.1);
    ASSERT_TRUE(pumpUntil([&] { return onDisk(id) && onDisk(id)->systemOffset == 0.625; }));
    EXPECT_EQ(onDisk(id)->microphoneOffset, 0.25);
    EXPECT_EQ(onDisk(id)->status, MeetingStatus::recording);

    // Stands for what the capture had written when the process ended: 3 s of microphone and 2 s of
    // system audio at 8 kHz.
    writeTrack(capture->directory + QStringLiteral("/microphone.caf"), 8000, ramp(8000 * 3));
    writeTrack(capture->directory + QStringLiteral("/system.caf"), 8000, ramp(8000 * 2));
    store.reset(); // nothing more reaches the disk
    makeStore();
    ASSERT_EQ(store->list().records().size(), 1);
    const MeetingRecord& recovered = store->list().records().first();
    EXPECT_EQ(recovered.status, MeetingStatus::interrupted);
    EXPECT_EQ(recovered.microphoneOffset, 0.25);
    EXPECT_EQ(recovered.systemOffset, 0.625);
    // The later end wins: the system track ends at 0.625 + 2 = 2.625 s, the microphone track at
    // 3.25 s.
    EXPECT_EQ(recovered.duration, 3.25); // the microphone track: 0.25 s + 3 s
}

// A status read that began before a pause can be answered after it. Taking that answer would show
// the recording as running again, so the store has to discard it.
TEST_F(StoreTest, APauseDropsTheSampleTakenAcrossIt)
{
    makeStore();
    startRecording(event());
    capture->current.elapsed = 10;
    capture->holdStatus = true;
    advance(1.05); // the loop's read is in flight, answering "not paused"
    ASSERT_EQ(capture->heldStatus.size(), 1u);
    // The held reply is taken out and holding is switched off, so only this one read stays late
    // and later ones are answered directly.
    auto loopRead = capture->heldStatus.front();
    capture->heldStatus.pop_front();
    capture->holdStatus = false;

    store->recording().togglePause();
    EXPECT_TRUE(store->recording().isChangingPause());
    store->recording().togglePause(); // ignored while one is in flight
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isChangingPause(); }));
    EXPECT_TRUE(store->recording().isPaused());
    loopRead(); // the stale "recording" sample arrives after the pause
    settle();
    EXPECT_TRUE(store->recording().isPaused());

    // A failed resume keeps the pause and reports.
    capture->pauseError = captureError(MeetingAudioCaptureError::notRecording);
    // The recording is paused, so this toggle is a resume. The scripted error makes it fail, and
    // isPaused() must keep telling what the capture really does.
    store->recording().togglePause();
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isChangingPause(); }));
    EXPECT_TRUE(store->recording().isPaused());
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), errorMessage(MeetingAudioCaptureError::notRecording));
    capture->pauseError.reset();
    store->recording().togglePause();
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isChangingPause(); }));
    EXPECT_FALSE(store->recording().isPaused());
    // The resume that worked also clears the message left by the failed one.
    EXPECT_FALSE(store->recording().errorMessage());
}

// Common ground for the stop tests. recordTenSeconds() leaves a recording running and prepares
// what the capture hands over at its stop; a test then changes only the part it is about, such as
// the cutoff, a track file or an error, before it stops.
class StopTest : public StoreTest {
protected:
    // The run a stop queues waits at its first step, so the record stays as the stop wrote it.
    void configureAnalyzer(FakeAnalyzer& analyzer) override { analyzer.hold = true; }

    // Records 10 s with bookmarks at 2, 5 and 8 s and real tracks of 10 s at 8 kHz.
    QUuid recordTenSeconds(double systemOffset = 0)
    {
        makeStore();
        const QUuid id = startRecording(event());
        // A bookmark takes its time from the capture's status and arrives later, so each one is
        // awaited by its time before elapsed moves on. EXPECT is used because gtest's ASSERT
        // macros return without a value, which this function cannot do.
        for (const double time : {2.0, 5.0, 8.0}) {
            capture->current.elapsed = time;
            store->recording().markMoment();
            EXPECT_TRUE(pumpUntil([&] { return store->recording().markedMoment() && store->recording().markedMoment()->time == time; }));
            advance(3);
        }
        capture->current.elapsed = 10;
        writeTrack(capture->directory + QStringLiteral("/microphone.caf"), 8000, ramp(80000));
        // A system track that begins late is shorter by its offset, so both tracks end at 10 s.
        // With an offset of 7 it holds 8000 × 3 = 24000 samples.
        writeTrack(capture->directory + QStringLiteral("/system.caf"), 8000, ramp(int(8000 * (10 - systemOffset))));
        capture->captured = MeetingCapturedAudio{capture->directory + QStringLiteral("/microphone.caf"),
                                                 capture->directory + QStringLiteral("/system.caf"),
                                                 10,
                                                 0,
                                                 systemOffset,
                                                 {noSystemAudioWarning()}};
        return id;
    }

    // The cutoff is in seconds of the recording; without a value the stop has a reason but nothing
    // to cut.
    static MeetingAutoStopCountdown countdown(std::optional<double> cutoff)
    {
        return {MeetingStopReason::silence(), ReferenceDate{0}, ReferenceDate{15}, cutoff};
    }

    QList<double> bookmarkTimes(const MeetingRecord& record)
    {
        QList<double> times;
        for (const MeetingBookmark& b : record.bookmarks)
            times.append(b.time);
        return times;
    }
};

// A stop by the user carries no countdown, so the record has no stop reason and keeps the full 10
// s, all three bookmarks and the capture's warning.
TEST_F(StopTest, AUserStopRecordsAndQueuesTheMeeting)
{
    const QUuid id = recordTenSeconds();
    stopAndWait();
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.status, MeetingStatus::recorded);
    EXPECT_EQ(record.duration, 10);
    EXPECT_FALSE(record.stopReason);
    EXPECT_EQ(record.warnings, QStringList{noSystemAudioWarning()});
    EXPECT_EQ(bookmarkTimes(record), (QList<double>{2, 5, 8}));
    EXPECT_EQ(store->processing().analyzingMeetingID(), id); // queued, and its run waits for the availability
    // The stop waited for its save.
    EXPECT_EQ(onDisk(id), record);
}

TEST_F(StopTest, TheAnalysisWaitsUntilTheLiveTranscriptHasLetGoOfItsDecoders)
{
    const QUuid id = recordTenSeconds();
    ASSERT_TRUE(live && live->running);
    EXPECT_EQ(liveCapture, capture) << "the live transcript attaches through the store's capture";
    // Splits the end of the live transcript in two: it stops running at once but reports its
    // cleanup only when released.
    live->holdCleanup = true;
    stopAndWait();
    EXPECT_FALSE(live->running);
    EXPECT_EQ(onDisk(id)->status, MeetingStatus::recorded);
    // In between, the meeting is saved as recorded but is neither analyzed nor queued. Queuing it
    // already would let the analysis start while the decoders are still in use.
    EXPECT_FALSE(store->processing().analyzingMeetingID());
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty());

    live->releaseCleanup();
    settle();
    EXPECT_EQ(store->processing().analyzingMeetingID(), id);
}

TEST_F(StopTest, AQuitBeforeTheLiveTranscriptLetsGoLeavesTheMeetingForTheNextStart)
{
    const QUuid id = recordTenSeconds();
    live->holdCleanup = true;
    stopAndWait();
    bool done = false;
    // The quit begins after the stop has finished but before the cleanup, so the meeting is not
    // queued yet.
    store->prepareToQuit([&] { done = true; });
    settle();
    EXPECT_FALSE(done); // the quit waits for the live transcript too
    live->releaseCleanup();
    // The list is emptied before the replies run, so a reply that causes another question does not
    // change the list being walked.
    for (const auto& reply : std::exchange(availability->held, {}))
        reply(); // the model check the recording's start asked for
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // Once quitting, the released cleanup no longer queues the meeting. Its saved status,
    // recorded, is what lets the next store pick it up.
    EXPECT_FALSE(store->processing().analyzingMeetingID());
    EXPECT_EQ(onDisk(id)->status, MeetingStatus::recorded);

    store.reset();
    makeStore();
    for (const auto& reply : std::exchange(availability->held, {}))
        reply(); // the availability the load asks before it queues what waits
    EXPECT_TRUE(pumpUntil([&] { return store->processing().analyzingMeetingID() == id; }));
}

// Cutting at 6 s leaves 6 × 8000 = 48000 samples in each track, as both begin at 0. The bookmark
// at 8 s lies past the new end and is dropped, while those at 2 and 5 s stay.
TEST_F(StopTest, AnAutomaticStopCutsBothTracksAtTheCutoff)
{
    const QUuid id = recordTenSeconds();
    stopAndWait(countdown(6.0));
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.duration, 6.0);
    EXPECT_EQ(record.stopReason, MeetingStopReason::silence());
    EXPECT_EQ(bookmarkTimes(record), (QList<double>{2, 5}));
    EXPECT_EQ(readTrack(meetingFolderPath(root(), id) + "/microphone.caf").samples.size(), 48000u);
    EXPECT_EQ(readTrack(meetingFolderPath(root(), id) + "/system.caf").samples.size(), 48000u);
    EXPECT_EQ(onDisk(id), record);
}

// The system track begins at 7 s and the cut is at 5 s, so nothing of it remains: the file is
// deleted and its name leaves the record. The microphone track keeps 5 × 8000 = 40000 samples.
TEST_F(StopTest, ACutoffBeforeTheSystemTrackBeganEmptiesIt)
{
    const QUuid id = recordTenSeconds(7.0);
    stopAndWait(countdown(5.0));
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.duration, 5.0);
    EXPECT_EQ(record.microphoneFile, QStringLiteral("microphone.caf"));
    EXPECT_FALSE(record.systemFile);
    EXPECT_FALSE(QFile::exists(meetingFolderPath(root(), id) + "/system.caf"));
    EXPECT_EQ(readTrack(meetingFolderPath(root(), id) + "/microphone.caf").samples.size(), 40000u);
}

// A cut applies to both tracks or to neither, and only strictly inside the recording: 0 would
// leave nothing and 10 would remove nothing. The stop itself still succeeds in each case.
TEST_F(StopTest, ACutThatFailsOrDoesNotApplyChangesNothing)
{
    struct Case {
        const char* name;
        std::optional<double> cutoff;
        bool garbageSystemTrack;
    };
    const Case cases[] = {
        {"the system track cannot be read", 6.0, true},
        {"no cutoff", std::nullopt, false},
        {"a cutoff of 0", 0.0, false},
        {"a cutoff at the end", 10.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = recordTenSeconds();
        // Has to come after recordTenSeconds(), which writes the readable track that this
        // replaces.
        if (c.garbageSystemTrack)
            writeFile(meetingFolderPath(root(), id) + "/system.caf", "garbage");
        stopAndWait(countdown(c.cutoff));
        const MeetingRecord& record = store->list().records().first();
        EXPECT_EQ(record.duration, 10);
        EXPECT_EQ(bookmarkTimes(record), (QList<double>{2, 5, 8}));
        EXPECT_EQ(record.systemFile, QStringLiteral("system.caf"));
        // The microphone track could have been cut, yet it keeps its 10 × 8000 samples; shortened
        // alone it would no longer match the system track, the duration or the bookmarks.
        EXPECT_EQ(readTrack(meetingFolderPath(root(), id) + "/microphone.caf").samples.size(), 80000u);
        store.reset();
    }
}

// With the capture's stop failing and no track on disk, the meeting stays in the list as failed,
// names no files and is not queued for analysis.
TEST_F(StopTest, AStopWithoutAudioFailsTheMeeting)
{
    const QUuid id = recordTenSeconds();
    QFile::remove(capture->directory + "/microphone.caf");
    QFile::remove(capture->directory + "/system.caf");
    capture->stopError = captureError(MeetingAudioCaptureError::noAudio);
    // A failed stop hands over no captured audio, so the duration must come from the status. The
    // 9.5 differs from the 10 s prepared earlier to tell the two apart, and the advance lets the
    // loop read it.
    elapsedFollowsClock = false;
    capture->current.elapsed = 9.5;
    advance(1.1);
    stopAndWait();
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.status, MeetingStatus::failed);
    EXPECT_EQ(record.duration, 9.5);
    EXPECT_EQ(record.errorMessage, errorMessage(MeetingAudioCaptureError::noAudio));
    EXPECT_FALSE(record.microphoneFile);
    EXPECT_FALSE(record.systemFile);
    EXPECT_EQ(store->recording().errorMessage(), errorMessage(MeetingAudioCaptureError::noAudio));
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty());
    EXPECT_EQ(onDisk(id), record);
}

// Which tracks of a failed stop reached the disk is asked on the store's file worker: while
// the worker is held the main thread goes on and the stop waits behind it.
TEST_F(StopTest, AFailedStopAsksWhichTracksReachedTheDiskOffTheMainThread)
{
    const QUuid id = recordTenSeconds();
    QFile::remove(capture->directory + "/microphone.caf");
    capture->stopError = captureError(MeetingAudioCaptureError::noAudio);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held = false;
    store->recordKeeper().fileWorker().post([&held, released] {
        held = true;
        // A main thread that waited for the worker would fail here after ten seconds instead of hanging.
        released.wait_for(std::chrono::seconds(10));
    });
    // Waits until the worker is inside the blocking job, so whatever the stop posts is certain to
    // queue behind it.
    ASSERT_TRUE(pumpUntil([&] { return held.load(); }));

    store->recording().stop(std::nullopt);
    // The main thread still handles events while the worker is blocked, but the record must not
    // change before the answer is in.
    settle();
    EXPECT_TRUE(store->recording().isStopping());
    EXPECT_EQ(store->list().records().first().status, MeetingStatus::recording);
    EXPECT_EQ(store->list().records().first().microphoneFile, QStringLiteral("microphone.caf"));

    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return !store->recording().isStopping(); }));
    settle();
    const MeetingRecord& record = store->list().records().first();
    EXPECT_EQ(record.status, MeetingStatus::failed);
    // Only the microphone file was removed, so only its name is dropped. A failed meeting keeps
    // the track that did reach the disk.
    EXPECT_FALSE(record.microphoneFile);
    EXPECT_EQ(record.systemFile, QStringLiteral("system.caf"));
    EXPECT_EQ(store->recording().errorMessage(), errorMessage(MeetingAudioCaptureError::noAudio));
    EXPECT_EQ(onDisk(id), record);
}

// The quit comes while the capture is still starting. It must wait for that start, cancel the
// capture once it answers, and leave neither a list entry nor a folder.
TEST_F(StoreTest, PrepareToQuitWaitsForAStartInFlight)
{
    makeStore();
    capture->holdStart = true;
    store->recording().start(event());
    ASSERT_TRUE(pumpUntil([&] { return bool(capture->releaseStart); }));
    bool done = false;
    store->prepareToQuit([&] { done = true; });
    settle();
    EXPECT_FALSE(done);
    capture->releaseStart();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(capture->cancels, 1);
    EXPECT_FALSE(store->recording().isRecording());
    EXPECT_TRUE(store->list().records().isEmpty());
    EXPECT_TRUE(folders().isEmpty());
    EXPECT_EQ(store->recording().errorMessage().value_or(QString()), QStringLiteral("The operation was cancelled."));
    store->recording().start(event()); // quitting: nothing starts
    EXPECT_FALSE(store->recording().isStarting());
}

// Quitting during a recording performs a full stop: done is called only after the record is on
// disk as recorded, with the 12 s the capture reported.
TEST_F(StoreTest, PrepareToQuitStopsAndSavesTheRecording)
{
    makeStore();
    const QUuid id = startRecording(event());
    capture->current.elapsed = 12;
    bool done = false;
    store->prepareToQuit([&] { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_FALSE(store->recording().isRecording());
    EXPECT_EQ(onDisk(id)->status, MeetingStatus::recorded);
    EXPECT_EQ(onDisk(id)->duration, 12);
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty()); // quitting queues nothing
    EXPECT_FALSE(store->isBusyForUpdate());
}

} // namespace
