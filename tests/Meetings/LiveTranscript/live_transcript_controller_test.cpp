/*
 * Checks how the controller starts, feeds, pauses and ends live transcript runs as recordings and
 * the setting come and go. A fake transcription and a fake capture write to one shared log, so
 * tests can check the order of calls across both objects. The fakes answer through calls posted to
 * the main thread, so nothing asynchronous happens until a test pumps them with logged(), settle()
 * or update(). The callbacks the controller gives to each transcription are kept, which lets a
 * test report as any run, including one that has ended.
 */
#include "Core/MainThread.h"
#include "Core/UserDefaults.h"
#include "Meetings/Capture/MeetingCaptureControl.h"
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <map>

using namespace korvel;
using StatusKind = MeetingLiveTranscriptStatus::Kind;

namespace {

// Every call of the fakes, in order: "t1.prepare", "attach f1", "detach f1", "t1.stop" …
using Log = QStringList;

class FakeTranscription final : public MeetingLiveTranscription {
public:
    FakeTranscription(QString name, Log& log, bool prepares) : m_name(std::move(name)), m_log(log), m_prepares(prepares) {}
    void setPaused(bool paused, int revision) override
    {
        m_log << QStringLiteral("%1.setPaused(%2,%3)").arg(m_name).arg(paused).arg(revision);
    }
    void prepare(const QString& localeIdentifier, const QStringList& terms, CancellationToken,
                 std::function<void(bool)> done) override
    {
        m_log << QStringLiteral("%1.prepare(%2,%3)").arg(m_name, localeIdentifier, terms.join(QLatin1Char('|')));
        // The answer takes a copy of the flag instead of `this`, so it stays valid even if the
        // transcription is gone when it arrives.
        postToMainThread([done, ready = m_prepares] { done(ready); });
    }
    void run(std::shared_ptr<MeetingLiveAudioFeed>) override { m_log << m_name + QStringLiteral(".run"); }
    void stop(std::function<void()> done) override
    {
        m_log << m_name + QStringLiteral(".stop");
        // This answer does use `this`, so whoever calls stop() has to keep the transcription alive
        // until done() has run. The separate "stopped" entry lets tests tell the request to stop
        // from its completion.
        postToMainThread([this, done] {
            m_log << m_name + QStringLiteral(".stopped");
            done();
        });
    }

private:
    QString m_name;
    Log& m_log;
    bool m_prepares;
};

// A capture that answers later, as the real one does, to a context still there, and keeps
// one feed attached at most. The live transcript only attaches and detaches.
class FakeCapture final : public MeetingCaptureControl {
public:
    explicit FakeCapture(Log& log) : m_log(log) {}
    void start(const QString&, QObject*, Completion<void>) override { unexpected(); }
    void pause(QObject*, Completion<void>) override { unexpected(); }
    void resume(QObject*, Completion<void>) override { unexpected(); }
    void stop(QObject*, Completion<MeetingCapturedAudio>) override { unexpected(); }
    void cancel(QObject*, Completion<void>) override { unexpected(); }
    void status(QObject*, Completion<MeetingAudioCaptureStatus>) override { unexpected(); }
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                         Completion<bool> completion) override
    {
        m_log << QStringLiteral("attach ") + name(feed);
        // The feed counts as attached only once this answer runs, not when the call is made. The
        // capture's state changes even if the context has died by then; only the completion is
        // skipped. A refusal is reported as a success that carries false.
        auto answer = [this, feed, context = QPointer<QObject>(context), completion] {
            if (accepts) {
                // Attaching the same feed again is no replacement; only a different one sets the
                // flag.
                if (attached && attached != feed)
                    replacedAFeed = true;
                attached = feed;
            }
            if (context)
                completion(Outcome<bool>::success(accepts));
        };
        if (holdsAttach)
            heldAttach = answer;
        else
            postToMainThread(answer);
    }
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                         Completion<void> completion) override
    {
        m_log << QStringLiteral("detach ") + name(feed);
        postToMainThread([this, feed, context = QPointer<QObject>(context), completion] {
            // Only the named feed is removed, so a late detach of an old run's feed leaves a newer
            // one in place.
            if (attached == feed)
                attached.reset();
            if (context)
                completion(Outcome<void>::success());
        });
    }
    QString name(const std::shared_ptr<MeetingLiveAudioFeed>& feed)
    {
        // Names feeds f1, f2 and so on in the order they are first seen. The number is built
        // before the insertion, hence the + 1; for a known feed try_emplace keeps the first name.
        auto [it, added] = m_names.try_emplace(feed.get(), QStringLiteral("f%1").arg(m_names.size() + 1));
        return it->second;
    }

    bool accepts = true;
    bool holdsAttach = false; // keeps the answer in `heldAttach` until the test gives it
    std::function<void()> heldAttach;
    std::shared_ptr<MeetingLiveAudioFeed> attached;
    bool replacedAFeed = false; // a feed was attached over another

private:
    static void unexpected() { ADD_FAILURE() << "the live transcript only attaches and detaches"; }

    Log& m_log;
    std::map<MeetingLiveAudioFeed*, QString> m_names;
};

// One published state. The controller's callback gets both parts together, so tests compare them
// together.
struct Pair {
    QList<MeetingLiveLine> lines;
    MeetingLiveTranscriptStatus status;
    bool operator==(const Pair&) const = default;
};

// Track, times and the volatile flag are fixed, so that two lines differ only by id and text.
MeetingLiveLine line(const QString& id, const QString& text)
{
    return {id, MeetingAudioTrack::microphone, text, 1, 2, false};
}

class LiveTranscriptControllerTest : public testing::Test {
protected:
    // The fakes answer through posted calls: let them arrive while the fixture exists.
    void TearDown() override { settle(); }
    // Sends an update as live run `run` (1 = first) reports it.
    void update(int run, int sequence, std::vector<MeetingLiveLine> lines, MeetingLiveTranscriptStatus status)
    {
        // Runs count from 1 and the vector from 0. at() throws if the controller has not created
        // that run's transcription yet.
        updates.at(std::size_t(run - 1))(sequence, std::move(lines), std::move(status));
        test::deliverPostedCalls();
    }
    bool logged(const QString& entry) { return test::pumpUntil([&] { return log.contains(entry); }, 30000); }
    // Lets every posted answer arrive.
    void settle() { test::deliverPostedCalls(); }
    Pair last() { return published.isEmpty() ? Pair{} : published.back(); }
    void setEnabled(bool enabled) { defaults.setBool(MeetingLiveTranscriptController::enabledKey(), enabled); }

    Log log;
    MemoryUserDefaults defaults;
    std::shared_ptr<FakeCapture> capture = std::make_shared<FakeCapture>(log);
    bool prepares = true;
    std::vector<MeetingLiveTranscriber::Update> updates;
    QList<Pair> published;
    // Declared after everything its callbacks and constructor arguments refer to, so it is
    // destroyed before the log, the settings and the lists.
    MeetingLiveTranscriptController controller{
        defaults, capture,
        [this](MeetingLiveTranscriber::Update update) {
            // Stored before the name is built, so the first transcription is "t1" and its callback
            // is updates[0]. Both numbers stay in step for later runs.
            updates.push_back(std::move(update));
            return std::make_shared<FakeTranscription>(QStringLiteral("t%1").arg(updates.size()), log, prepares);
        },
        [this](const QList<MeetingLiveLine>& lines, const MeetingLiveTranscriptStatus& status) {
            published.append({lines, status});
        }};
};

TEST_F(LiveTranscriptControllerTest, WithTheSettingAbsentARecordingBeginsALiveRunAndPublishesItsUpdates)
{
    controller.start(QStringLiteral("en_US"), {QStringLiteral("Standup"), QStringLiteral("Ada")});
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    // The whole log is compared: the pause state is handed over before prepare(), the feed is
    // attached only after prepare() has answered, and run() follows the accepted attach.
    EXPECT_EQ(log, (Log{"t1.setPaused(0,0)", "t1.prepare(en_US,Standup|Ada)", "attach f1", "t1.run"}));
    EXPECT_TRUE(published.isEmpty()); // ([], off) was already the published pair

    update(1, 1, {line("microphone-0", "hello")}, MeetingLiveTranscriptStatus::live());
    EXPECT_EQ(published, (QList<Pair>{{{line("microphone-0", "hello")}, MeetingLiveTranscriptStatus::live()}}));

    controller.stop();
    EXPECT_EQ(last(), (Pair{{}, MeetingLiveTranscriptStatus::off()}));
    ASSERT_TRUE(logged(QStringLiteral("detach f1")));
    EXPECT_EQ(capture->attached, nullptr);
}

TEST_F(LiveTranscriptControllerTest, TheSettingTurnsTheLiveTranscriptOnAndOffDuringARecording)
{
    setEnabled(false);
    controller.start(QStringLiteral("en_US"), {});
    settle();
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(published.isEmpty());

    // No new start() is needed: the recording begun while the setting was off is still followed,
    // and the change of the setting alone begins the run.
    setEnabled(true);
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    update(1, 1, {line("microphone-0", "hello")}, MeetingLiveTranscriptStatus::live());
    ASSERT_EQ(published.size(), 1);

    setEnabled(false);
    EXPECT_EQ(last(), (Pair{{}, MeetingLiveTranscriptStatus::off()}));
    ASSERT_TRUE(logged(QStringLiteral("detach f1")));
    // The transcriber has to finish stopping before its feed is taken away, not merely be asked to
    // stop.
    EXPECT_LT(log.indexOf("t1.stopped"), log.indexOf("detach f1"));
    EXPECT_EQ(capture->attached, nullptr);

    // Another key changes nothing; a value that is not a Boolean counts as on.
    defaults.setBool(QStringLiteral("meetingStopsWhenCallEnds"), false);
    settle();
    // Still the one transcription from before, so neither the other key nor the pumping began a
    // run.
    EXPECT_EQ(updates.size(), 1u);
    defaults.setString(MeetingLiveTranscriptController::enabledKey(), QStringLiteral("no"));
    EXPECT_TRUE(logged(QStringLiteral("t2.run")));
}

TEST_F(LiveTranscriptControllerTest, OnlyNewerUpdatesOfTheCurrentRunAndChangedPairsArePublished)
{
    controller.start(QStringLiteral("en_US"), {});
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    const auto live = MeetingLiveTranscriptStatus::live();

    update(1, 6, {line("microphone-0", "six")}, live);
    update(1, 5, {line("microphone-0", "five")}, live);        // older than the last taken
    update(1, 6, {line("microphone-0", "six again")}, live);   // the same number twice
    // 7 is newer than 6, so the number passes; the update is dropped because its lines and status
    // equal the published pair.
    update(1, 7, {line("microphone-0", "six")}, live);         // the same pair once more
    EXPECT_EQ(published, (QList<Pair>{{{line("microphone-0", "six")}, live}}));

    // A new run: the old run's updates are dropped however high their number.
    setEnabled(false);
    setEnabled(true);
    ASSERT_TRUE(logged(QStringLiteral("t2.run")));
    // Turning the setting off published the empty pair, which is not of interest here.
    published.clear();
    // Sequence numbers count within one run: 100 from the first run is dropped, while 1 from the
    // second is taken.
    update(1, 100, {line("microphone-0", "stale")}, live);
    update(2, 1, {line("microphone-0", "fresh")}, live);
    EXPECT_EQ(published, (QList<Pair>{{{line("microphone-0", "fresh")}, live}}));
}

TEST_F(LiveTranscriptControllerTest, PauseChangesReachTheTranscriberOnceWithRisingRevisions)
{
    controller.setPaused(true); // not following a recording yet
    controller.start(QStringLiteral("en_US"), {});
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    // Equal to the current state, so it uses no revision. The two real changes after it get 1 and
    // 2.
    controller.setPaused(false); // unchanged
    controller.setPaused(true);
    controller.setPaused(false);
    EXPECT_EQ(log.filter(QStringLiteral("setPaused")), (Log{"t1.setPaused(0,0)", "t1.setPaused(1,1)", "t1.setPaused(0,2)"}));

    // A run begun while paused takes the state and revision of its beginning.
    controller.setPaused(true);
    setEnabled(false);
    setEnabled(true);
    ASSERT_TRUE(logged(QStringLiteral("t2.run")));
    EXPECT_TRUE(log.contains(QStringLiteral("t2.setPaused(1,3)")));
}

TEST_F(LiveTranscriptControllerTest, ANewRunPreparesOnlyAfterTheOldTranscriberStoppedAndItsFeedIsDetached)
{
    controller.start(QStringLiteral("en_US"), {});
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    // No calls are pumped between stop() and start(), so the new run is requested while the old
    // one is still being cleaned up.
    controller.stop();
    controller.start(QStringLiteral("de_DE"), {});
    ASSERT_TRUE(logged(QStringLiteral("t2.run")));
    const int stopped = log.indexOf("t1.stopped");
    const int detached = log.indexOf("detach f1");
    // Nothing follows the comma because this run was given no terms.
    const int prepared = log.indexOf("t2.prepare(de_DE,)");
    EXPECT_LT(stopped, detached);
    EXPECT_LT(detached, prepared);
    EXPECT_FALSE(capture->replacedAFeed);

    // The store's quit waits for the cleanup: it ends once the last feed is detached.
    controller.stop();
    bool cleaned = false;
    controller.whenCleanedUp([&] { cleaned = true; });
    // The stop and the detach are answered by posted calls, so the cleanup cannot be over before
    // the pump below.
    EXPECT_FALSE(cleaned);
    ASSERT_TRUE(test::pumpUntil([&] { return cleaned; }, 30000));
    EXPECT_TRUE(log.contains(QStringLiteral("detach f2")));
    EXPECT_EQ(capture->attached, nullptr);
}

TEST_F(LiveTranscriptControllerTest, ARunThatEndsWhileStartingNeverKeepsItsFeedAttached)
{
    capture->holdsAttach = true;
    controller.start(QStringLiteral("en_US"), {});
    ASSERT_TRUE(logged(QStringLiteral("attach f1")));
    controller.stop(); // the attach is still under way
    // Pumping here would deliver a detach that came too early, which gives the next check its
    // meaning.
    settle();
    EXPECT_FALSE(log.contains(QStringLiteral("detach f1"))); // the cleanup waits for the start
    // The capture accepts the feed after the run has ended. The controller must then detach it, or
    // the feed would stay attached with nothing reading it, and it must not go on to run().
    capture->heldAttach();
    ASSERT_TRUE(logged(QStringLiteral("detach f1")));
    settle();
    EXPECT_FALSE(log.contains(QStringLiteral("t1.run")));
    EXPECT_EQ(capture->attached, nullptr);
}

TEST_F(LiveTranscriptControllerTest, ARefusedAttachStopsTheTranscriberAndPublishesNothingMore)
{
    capture->accepts = false;
    controller.start(QStringLiteral("en_US"), {});
    // Preparing succeeded and only the attach was refused, so the transcriber is stopped instead
    // of run.
    ASSERT_TRUE(logged(QStringLiteral("t1.stop")));
    settle();
    EXPECT_FALSE(log.contains(QStringLiteral("t1.run")));
    EXPECT_TRUE(published.isEmpty());
    // The run keeps its transcriber and feed until it ends.
    controller.setPaused(true);
    EXPECT_TRUE(log.contains(QStringLiteral("t1.setPaused(1,1)")));
    controller.stop();
    // The detach is sent although the capture never took this feed. Nothing is published at any
    // point, since the empty pair with status off was never left.
    EXPECT_TRUE(logged(QStringLiteral("detach f1")));
    EXPECT_TRUE(published.isEmpty());
}

TEST_F(LiveTranscriptControllerTest, AnUnavailableMessageStaysPublishedUntilStop)
{
    controller.start(QStringLiteral("xx"), {});
    ASSERT_TRUE(logged(QStringLiteral("t1.run")));
    const auto unavailable = MeetingLiveTranscriptStatus::unavailable(MeetingLiveTranscriptStatus::unavailableMessage());
    update(1, 1, {}, unavailable);
    EXPECT_EQ(last(), (Pair{{}, unavailable}));
    // The update itself ends the run: the feed is detached without a stop() from the test.
    ASSERT_TRUE(logged(QStringLiteral("detach f1"))); // the run is released …
    EXPECT_EQ(published.size(), 1);                 // … and its message stays

    controller.stop();
    EXPECT_EQ(last(), (Pair{{}, MeetingLiveTranscriptStatus::off()}));
    // Releasing the run published no empty pair of its own; the second publication comes from
    // stop().
    EXPECT_EQ(published.size(), 2);
}

} // namespace
