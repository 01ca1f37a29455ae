/*
 * Runs a MeetingHub on fakes that a test scripts through public fields. makeStore() creates the
 * capture and the analyzer, keeps plain pointers to them and gives their ownership to the hub.
 * Both fakes answer by queued calls on the caller's context, so a request shows its effect once
 * the event queue runs; a held answer is kept as a function for the test to call.
 * startRecording(), advance() and stopAndWait() wrap the usual steps and drain the queue as they
 * go. Options that makeStore() copies, such as `defaults` and `openLink`, must be set before it.
 */
#pragma once
// A meeting store on a temporary library with a scripted capture, a manual clock and
// scheduler, and a Trash that can refuse.

#include "Core/KorvelError.h"
#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingHub.h"
#include "Platform/AudioPlayback/AudioPlaybackOutput.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

namespace korvel::test {

// Answers each call from a script; a call whose answer is held waits until the test
// releases it.
class FakeCapture final : public MeetingCaptureControl {
public:
    // Looked up when the queued answer runs, so it can still be set or cleared while a start is
    // held.
    std::optional<std::exception_ptr> startError;
    bool holdStart = false;
    // Empty until a start is held; a second held start replaces the first.
    std::function<void()> releaseStart;
    std::optional<std::exception_ptr> pauseError;
    bool holdPause = false;
    std::function<void()> releasePause;
    std::optional<std::exception_ptr> stopError;
    // Files written into the folder at start: both tracks as empty placeholders.
    QString directory;
    // The state of the pretended recording. Tests may write to it directly, and advance() adds to
    // its elapsed time.
    MeetingAudioCaptureStatus current;
    std::optional<MeetingCapturedAudio> captured; // what stop() answers; both tracks by default
    // Counted when the call arrives, so calls that later fail are included.
    int starts = 0, cancels = 0, stops = 0, statusReads = 0;
    bool holdStatus = false;
    std::deque<std::function<void()>> heldStatus;

    void start(const QString& folder, QObject* context, Completion<void> completion) override
    {
        ++starts;
        auto finish = [this, folder, context, completion] {
            post(context, [this, folder, completion] {
                if (startError)
                    return completion(Outcome<void>::failure(*startError));
                // Remembers the folder for stop(), which forms the track paths from it. A failed
                // start returns earlier and leaves both the folder and the status as they were.
                directory = folder;
                current = {};
                current.isRecording = true;
                completion(Outcome<void>::success());
            });
        };
        if (holdStart)
            releaseStart = finish;
        else
            finish();
    }
    // Pause and resume share toggle(), so `pauseError` and `holdPause` apply to both.
    void pause(QObject* context, Completion<void> completion) override { toggle(true, context, completion); }
    void resume(QObject* context, Completion<void> completion) override { toggle(false, context, completion); }
    void stop(QObject* context, Completion<MeetingCapturedAudio> completion) override
    {
        ++stops;
        post(context, [this, completion] {
            // The status is read and then reset before any error is looked at. A stop that fails
            // with `stopError` has thus ended the recording as well, and another stop without that
            // error answers notRecording.
            const bool wasRecording = current.isRecording;
            const double elapsed = current.elapsed;
            current = {};
            if (stopError)
                return completion(Outcome<MeetingCapturedAudio>::failure(*stopError));
            if (!wasRecording)
                return completion(Outcome<MeetingCapturedAudio>::failure(
                    std::make_exception_ptr(MeetingAudioCaptureFailure(MeetingAudioCaptureError::notRecording))));
            // Without a script the length is the elapsed time reached, and the files are named in
            // the start folder: "/lib/m" gives "/lib/m/microphone.caf" and "/lib/m/system.caf". No
            // file is created here.
            MeetingCapturedAudio audio = captured.value_or(
                MeetingCapturedAudio{directory + QStringLiteral("/microphone.caf"),
                                     directory + QStringLiteral("/system.caf"), elapsed, 0, 0, {}});
            completion(Outcome<MeetingCapturedAudio>::success(audio));
        });
    }
    void cancel(QObject* context, Completion<void> completion) override
    {
        ++cancels;
        // Takes effect at once, unlike stop(), whose change waits in the queue with its answer.
        current = {};
        post(context, [completion] { completion(Outcome<void>::success()); });
    }
    void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) override
    {
        ++statusReads;
        // Copied when the question is asked, so an answer held in `heldStatus` and released later
        // reports the old state. That lets a test deliver a status that has gone stale.
        const MeetingAudioCaptureStatus snapshot = current;
        auto answer = [context, completion, snapshot] {
            post(context, [completion, snapshot] { completion(Outcome<MeetingAudioCaptureStatus>::success(snapshot)); });
        };
        if (holdStatus)
            heldStatus.push_back(answer);
        else
            answer();
    }
    // The store's live transcript here is a fake that attaches nothing.
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject* context, Completion<bool> completion) override
    {
        post(context, [completion] { completion(Outcome<bool>::success(false)); });
    }
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject* context, Completion<void> completion) override
    {
        post(context, [completion] { completion(Outcome<void>::success()); });
    }

private:
    static void post(QObject* context, std::function<void()> call)
    {
        // Queued even on the same thread, so a completion runs after the caller has returned. Qt
        // drops the call if the context is destroyed first.
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    }
    void toggle(bool paused, QObject* context, Completion<void> completion)
    {
        auto finish = [this, paused, context, completion] {
            post(context, [this, paused, completion] {
                if (pauseError)
                    return completion(Outcome<void>::failure(*pauseError));
                // Checked when the answer runs: a pause held across a stop fails with notRecording
                // once it is released.
                if (!current.isRecording)
                    return completion(Outcome<void>::failure(std::make_exception_ptr(
                        MeetingAudioCaptureFailure(MeetingAudioCaptureError::notRecording))));
                // Sets the flag without comparing, so pausing twice succeeds twice.
                current.isPaused = paused;
                completion(Outcome<void>::success());
            });
        };
        if (holdPause)
            releasePause = finish;
        else
            finish();
    }
};

// The live transcript: records its sessions; a stop's cleanup ends at once or, while
// `holdCleanup`, when the test releases it.
class FakeLiveTranscript final : public MeetingLiveTranscript {
public:
    bool running = false;
    // While set, stop() leaves the cleanup open until the test calls releaseCleanup().
    bool holdCleanup = false;
    std::vector<std::function<void()>> waiting; // for the held cleanup

    void start(const QString&, const QStringList&) override
    {
        running = true;
        // A new session has something to clean up again, so whenCleanedUp() waits from here on.
        m_cleanedUp = false;
    }
    void setPaused(bool) override {}
    void stop() override
    {
        running = false;
        if (!holdCleanup)
            releaseCleanup();
    }
    void whenCleanedUp(std::function<void()> done) override
    {
        // Runs the callback inside this call when nothing is left to clean up, so it may come
        // before the caller's next statement.
        if (m_cleanedUp)
            return done();
        waiting.push_back(std::move(done));
    }
    void releaseCleanup()
    {
        m_cleanedUp = true;
        // The list is emptied before the callbacks run. A callback may start a session and wait
        // for its cleanup without changing the list being walked; one that asks again without a
        // new session is answered directly, as the flag is already set.
        for (auto& done : std::exchange(waiting, {}))
            done();
    }

private:
    // True before the first session, so nobody waits for a cleanup that will not come.
    bool m_cleanedUp = true;
};

// The analyzer: answers the availability at once or holds it; analyses answer from a script
// or wait for the test (a slow run); installations and topic requests likewise.
class FakeAnalyzer final : public MeetingAnalysisService {
public:
    // Read when the reply is sent: a held availability request gets the value set at its release,
    // not at the time of asking.
    MeetingAnalysisAvailability answer;
    bool hold = false;
    std::vector<std::function<void()>> held;
    // The locales asked about, in order, including requests still held.
    QStringList asked;

    // One analysis of either kind, shared by `runs` and the queued answer. A test can inspect its
    // input, report progress through it and see whether its token was cancelled.
    struct Run {
        bool notesOnly = false;
        MeetingAnalysisInput input;             // a full run's
        MeetingSavedTranscriptInput saved;      // a notes-only run's
        Progress progress;
        CancellationToken token;
        QObject* context = nullptr;
        Completion<MeetingAnalysisResult> completion;
        // Set as the answer is queued, so it can be true before the completion has run.
        bool answered = false;
    };
    std::vector<std::shared_ptr<Run>> runs; // every analysis asked for, in order
    bool holdRuns = false;
    std::deque<Outcome<MeetingAnalysisResult>> scripted; // answers in order; then `result`
    MeetingAnalysisResult result;

    // Read after `onInstalled` has run, so that hook can still decide how the installation ends.
    std::optional<std::exception_ptr> installError;
    QList<MeetingAnalysisProgress> installReports; // reported before the installation answers
    // Holds the progress reports along with the answer, since both belong to the held function.
    bool holdInstall = false;
    std::function<void()> releaseInstall;
    QStringList installed; // locales, one per installation
    std::function<void()> onInstalled; // runs as the installation answers

    // Without a value the request is answered with nullopt, meaning no suggestion, as opposed to
    // an empty list.
    std::optional<QStringList> topics;
    bool holdTopics = false;
    std::vector<std::function<void()>> heldTopics;
    int topicRequests = 0;

    void availability(const QString& locale, QObject* context,
                      std::function<void(MeetingAnalysisAvailability)> completion) override
    {
        asked.append(locale);
        auto reply = [this, context, completion] {
            // `answer` is copied here, as the reply runs, so changing it afterwards does not alter
            // a reply already queued.
            QMetaObject::invokeMethod(context, [completion, a = answer] { completion(a); }, Qt::QueuedConnection);
        };
        if (hold)
            held.push_back(reply);
        else
            reply();
    }
    void analyze(MeetingAnalysisInput input, Progress progress, CancellationToken token, QObject* context,
                 Completion<MeetingAnalysisResult> completion) override
    {
        auto run = std::make_shared<Run>();
        run->input = std::move(input);
        begin(run, std::move(progress), std::move(token), context, std::move(completion));
    }
    void summarizeSavedTranscript(MeetingSavedTranscriptInput input, Progress progress, CancellationToken token,
                                  QObject* context, Completion<MeetingAnalysisResult> completion) override
    {
        auto run = std::make_shared<Run>();
        run->notesOnly = true;
        run->saved = std::move(input);
        begin(run, std::move(progress), std::move(token), context, std::move(completion));
    }
    void installModels(const QString& locale, Progress progress, CancellationToken, QObject* context,
                       Completion<void> completion) override
    {
        // Noted on request, whether the installation succeeds, fails or is still held.
        installed.append(locale);
        auto finish = [this, progress, context, completion] {
            // Progress is reported directly, within installModels() when nothing is held, while
            // the completion is queued and comes later.
            for (const MeetingAnalysisProgress& report : installReports)
                progress(report);
            QMetaObject::invokeMethod(context, [this, completion] {
                // Comes before the completion, on failure too. A test can change `answer` here, so
                // that a store asking again after the installation gets the new availability.
                if (onInstalled)
                    onInstalled();
                completion(installError ? Outcome<void>::failure(*installError) : Outcome<void>::success());
            }, Qt::QueuedConnection);
        };
        if (holdInstall)
            releaseInstall = finish;
        else
            finish();
    }
    void suggestTopics(const QString&, const MeetingSummary&, const QString&, QObject* context,
                       std::function<void(std::optional<QStringList>)> completion) override
    {
        ++topicRequests;
        auto reply = [this, context, completion] {
            QMetaObject::invokeMethod(context, [completion, t = topics] { completion(t); }, Qt::QueuedConnection);
        };
        if (holdTopics)
            heldTopics.push_back(reply);
        else
            reply();
    }

    // Answers a held run.
    void finish(const std::shared_ptr<Run>& run, Outcome<MeetingAnalysisResult> outcome)
    {
        // Marked before the answer is delivered, so releaseCancelled() skips this run and
        // pendingRun() moves on to the next.
        run->answered = true;
        // The lambda holds the run, so its completion lives until the call is made.
        QMetaObject::invokeMethod(run->context, [run, outcome]() mutable { run->completion(std::move(outcome)); },
                                  Qt::QueuedConnection);
    }
    // Held runs whose token was cancelled answer with the cancellation, as the analyzer does.
    void releaseCancelled()
    {
        // A cancelled token answers nothing by itself; a held run stays open until the test calls
        // this. finish() merely queues, so `runs` does not change during the loop.
        for (const auto& run : runs) {
            if (!run->answered && run->token.isCancelled())
                finish(run, Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(Cancelled())));
        }
    }
    // The oldest unanswered run, or null. Wait for it to be non-null before using it.
    std::shared_ptr<Run> pendingRun() const
    {
        for (const auto& run : runs) {
            if (!run->answered)
                return run;
        }
        return nullptr;
    }

private:
    void begin(const std::shared_ptr<Run>& run, Progress progress, CancellationToken token, QObject* context,
               Completion<MeetingAnalysisResult> completion)
    {
        run->progress = std::move(progress);
        run->token = std::move(token);
        run->context = context;
        run->completion = std::move(completion);
        // Recorded before it is answered, so answered and held runs both appear in `runs`.
        runs.push_back(run);
        // A held run takes nothing from `scripted`; the test chooses its outcome through finish().
        if (holdRuns)
            return;
        // With two scripted outcomes the first two runs take them in order and the third gets
        // `result`.
        if (scripted.empty()) {
            finish(run, Outcome<MeetingAnalysisResult>::success(result));
        } else {
            finish(run, scripted.front());
            scripted.pop_front();
        }
    }
};

class StoreTest : public ::testing::Test {
protected:
    QTemporaryDir library;
    ManualClock clock{ReferenceDate{800'000'000}};
    ManualScheduler scheduler{clock};
    // Null until makeStore(), and owned by the store afterwards; a second makeStore() points it at
    // the new capture.
    FakeCapture* capture = nullptr;
    FakeAnalyzer* availability = nullptr; // the analyzer, named for what most tests ask of it
    FakeLiveTranscript* live = nullptr;   // made with the recording's first use of it
    MeetingCaptureControl* liveCapture = nullptr; // the capture the live transcript was made on
    bool trashRefuses = false;
    bool desktopTrash = false; // the Trash of $XDG_DATA_HOME instead of the scripted one
    QStringList trashed;
    QString accountName = QStringLiteral("Dana Fox");
    std::function<void()> accountRead; // runs at each read of the account name, on the reading thread
    // Declared after the clock, the scheduler and the fields its callbacks use, so that it is
    // destroyed while they still exist.
    std::unique_ptr<MeetingHub> store;
    bool elapsedFollowsClock = true; // advance() moves the capture's elapsed time along
    // Null unless a test or a derived fixture sets it before makeStore().
    UserDefaults* defaults = nullptr;
    RemindersStore* reminders = nullptr;
    std::shared_ptr<AudioPlaybackOutput> playbackOutput; // none: nothing can sound
    std::function<bool(const QUrl&, std::function<void(LinkFailure)>)> openLink; // none: no link opens

    // Sets the analyzer up before the store loads.
    virtual void configureAnalyzer(FakeAnalyzer&) {}

    // The library folder; a test may put it elsewhere.
    virtual QString root() const { return library.path(); }

    // Call it again to open the same folder anew, as a restart would. The new hub is built before
    // the assignment destroys the old one.
    void makeStore(bool waitForLoad = true)
    {
        auto fakeCapture = std::make_unique<FakeCapture>();
        // Taken before the unique_ptr is moved into the parts, after which it would be null.
        capture = fakeCapture.get();
        auto fakeAnalyzer = std::make_unique<FakeAnalyzer>();
        availability = fakeAnalyzer.get();
        // Has to come before the hub is made, because loading may already ask the analyzer
        // something.
        configureAnalyzer(*fakeAnalyzer);
        // Designated initializers must follow the order in which MeetingStoreParts declares its
        // fields.
        store = std::make_unique<MeetingHub>(MeetingStoreParts{
            .capture = std::move(fakeCapture),
            .analyzer = std::move(fakeAnalyzer),
            .directory = root(),
            .trashItem = desktopTrash ? MeetingRepository::TrashItem{} :
                [this](const QString& path) {
                    // The flag is read at each deletion, so a test can make the Trash refuse and
                    // then accept. The refusal is thrown before the folder is touched.
                    if (trashRefuses)
                        throw KorvelError(QStringLiteral("The Trash is full."));
                    // Notes the last part of the path, so ".../library/abc" is listed as "abc";
                    // the folder is then deleted for good, not moved.
                    trashed.append(QFileInfo(path).fileName());
                    QDir(path).removeRecursively();
                },
            .clock = clock,
            .scheduler = scheduler,
            .makeLive = [this](std::shared_ptr<MeetingCaptureControl> on, MeetingLiveTranscript::Publish) {
                liveCapture = on.get();
                auto fake = std::make_unique<FakeLiveTranscript>();
                live = fake.get();
                return fake;
            },
            .openLink = openLink,
            .accountName = [this] {
                if (accountRead)
                    accountRead();
                return accountName;
            },
            .systemLocale = [] { return QStringLiteral("en_US"); },
            .defaults = defaults,
            .reminders = reminders,
            .playbackOutput = playbackOutput,
        });
        // Returns while loading may still be under way, for tests that look at that state or act
        // during it.
        if (!waitForLoad)
            return;
        ASSERT_TRUE(pumpUntil([&] { return !store->list().isLoading(); }));
        settle();
    }

    // The fakes' answers are queued calls, so what a store call sets off appears once this or
    // pumpUntil() has run.
    void settle() { deliverPostedCalls(16); }

    MeetingEventContext event(const QString& title = QStringLiteral("Planning"))
    {
        MeetingEventContext context;
        context.title = title;
        // Derived from the title: "Planning" gives "item-Planning". Two contexts with one title
        // thus describe the same occurrence of the same calendar item, and different titles give
        // different items.
        context.calendarItemIdentifier = QStringLiteral("item-") + title;
        context.calendarIdentifier = QStringLiteral("work");
        context.occurrenceStart = ReferenceDate{799'990'000};
        return context;
    }

    // Starts a recording and waits until it is active.
    QUuid startRecording(const MeetingEventContext& context)
    {
        store->recording().start(context);
        // Both conditions are needed: the recording has to be active and its start finished before
        // a test goes on. A start that is held or scripted to fail has to be driven through
        // recording().start() instead.
        EXPECT_TRUE(pumpUntil([&] { return store->recording().isRecording() && !store->recording().isStarting(); }));
        settle();
        // A null id if nothing is active, after the expectation above has already failed.
        return store->recording().activeMeetingID().value_or(QUuid());
    }

    // Moves time on by whole seconds, delivering what each timer posts.
    void advance(double secondsToGo)
    {
        // Goes in tenths: advance(2.5) takes 25 steps. Rounding saves a step when the product
        // falls just below a whole number.
        for (int i = 0; i < int(std::lround(secondsToGo * 10)); ++i) {
            // The capture's time moves before the timers run, so a status read in this step
            // already includes it. A paused capture stands still while the clock goes on.
            if (elapsedFollowsClock && capture->current.isRecording && !capture->current.isPaused)
                capture->current.elapsed += 0.1;
            scheduler.advance(seconds(0.1));
            // Drained at every step, so whatever one timer posts is handled before the next tenth,
            // and a timer set in response starts at the right time.
            settle();
        }
    }

    // Without a countdown it is a plain stop; with one, the store is told which automatic stop
    // this was.
    void stopAndWait(const std::optional<MeetingAutoStopCountdown>& countdown = std::nullopt)
    {
        store->recording().stop(countdown);
        // Waits for the stop itself, not for an analysis that may follow it.
        EXPECT_TRUE(pumpUntil([&] { return !store->recording().isStopping() && !store->recording().isRecording(); }));
        settle();
    }

    std::optional<MeetingRecord> onDisk(const QUuid& id)
    {
        const QString path = meetingRecordPath(root(), id);
        // No file gives nullopt, so a caller can tell a missing record from a changed one.
        if (!QFile::exists(path))
            return std::nullopt;
        return decodeMeetingRecord(readFile(path));
    }

    // Folder names directly under the library; plain files there are left out.
    QStringList folders() const { return QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // Wraps a capture error in the form that `startError`, `pauseError` and `stopError` take.
    static std::exception_ptr captureError(MeetingAudioCaptureError error)
    {
        return std::make_exception_ptr(MeetingAudioCaptureFailure(error));
    }
};

} // namespace korvel::test
