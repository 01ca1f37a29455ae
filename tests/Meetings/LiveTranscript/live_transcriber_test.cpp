/*
 * Drives the live transcriber against a fake speech framework and a hand-moved clock, so
 * timer-driven behaviour is checked without waiting for real time. A test prepares the
 * transcriber, usually hands it a feed with run(), pushes results into a lane's module and reads
 * back what the callback collected. Timers fire only through advance(), while results and samples
 * cross threads on their own, so these are awaited by polling with short real sleeps. The callback
 * and the test share the list of publications under one mutex.
 */
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriber.h"
#include "tests/support/FakeSpeechFramework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace korvel;
using korvel::test::FakeSpeechFramework;
using StatusKind = MeetingLiveTranscriptStatus::Kind;

namespace {

// A manual scheduler the transcriber's worker may arm while the test moves time.
class LockedScheduler final : public Scheduler {
public:
    explicit LockedScheduler(ManualClock& clock) : m_scheduler(clock) {}
    TimerHandle after(Duration delay, std::function<void()> action) override
    {
        std::lock_guard lock(m_mutex);
        return m_scheduler.after(delay, std::move(action));
    }
    TimerHandle every(Duration interval, std::function<void()> action) override
    {
        std::lock_guard lock(m_mutex);
        return m_scheduler.every(interval, std::move(action));
    }
    void advance(Duration d)
    {
        std::lock_guard lock(m_mutex);
        m_scheduler.advance(d);
    }

private:
    // Recursive because an action that fires inside advance() runs while the lock is held and may
    // arm its next timer through after() or every() on the same thread. A plain mutex must not be
    // locked again by the thread that holds it.
    std::recursive_mutex m_mutex;
    ManualScheduler m_scheduler;
};

// One call of the transcriber's callback, kept whole so that tests can compare sequence, lines and
// status together.
struct Publication {
    int sequence;
    std::vector<MeetingLiveLine> lines;
    MeetingLiveTranscriptStatus status;
};

// Takes an absolute end, while the speech types hold a start and a length: 1.0 to 1.4 becomes a
// range starting at 1.0 that lasts 0.4. The single run gets the same range as the whole result.
SpeechResult result(const QString& text, double start, double end, bool isFinal)
{
    return SpeechResult{{{SpeechRun{text, SpeechTimeRange{start, end - start}}}}, {start, end - start}, isFinal};
}

class LiveTranscriberTest : public testing::Test {
protected:
    LiveTranscriberTest()
    {
        framework.transcriberLocales = {QStringLiteral("en_US")};
    }

    // Moves time in steps, letting the worker take each turn.
    void advance(double seconds, double step = 0.1)
    {
        // The small margin absorbs rounding. Ten additions of 0.1 give slightly less than 1, so
        // without it advance(1) would take an eleventh step and move the clock to 1.1 s.
        for (double done = 0; done < seconds - 1e-9; done += step) {
            // Idle before the step, so that timers the worker is about to arm count from the
            // current time; idle after it, so that work set off by the step is finished before the
            // next one.
            transcriber->waitUntilIdle();
            scheduler.advance(korvel::seconds(step));
            transcriber->waitUntilIdle();
        }
    }
    std::vector<Publication> published()
    {
        // The wait must come before the lock: the worker's callback takes the same mutex, so
        // waiting while holding it could block both sides.
        transcriber->waitUntilIdle();
        std::lock_guard lock(mutex);
        return publications;
    }
    bool prepared(const QString& locale = QStringLiteral("en-US"))
    {
        // Expects the answer without the clock moving, so it suits only installed speech data or a
        // language that is refused at once. Tests that wait for data call prepare() themselves.
        auto ready = transcriber->prepare(locale, {QStringLiteral("Korvel")});
        transcriber->waitUntilIdle();
        EXPECT_EQ(ready.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        return ready.get();
    }
    // Pushes a result into a lane's module and waits until the transcriber took it.
    void heard(int lane, const SpeechResult& speech)
    {
        // The count is read before the push; read afterwards, it might already include this result
        // and the loop would wait in vain. The loop gives up after 30000 sleeps of 2 ms, about a
        // minute. A failed ASSERT here leaves only this helper, not the calling test.
        const int before = transcriber->receivedResults();
        framework.modules.at(size_t(laneModule(lane)))->channel->push(speech);
        for (int attempt = 0; attempt < 30000 && transcriber->receivedResults() == before; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(transcriber->receivedResults(), before + 1);
    }
    // The asset probes make modules too; the lanes' modules are the last two, in track order.
    int laneModule(int lane) const { return int(framework.modules.size()) - 2 + lane; }

    FakeSpeechFramework framework;
    ManualClock clock;
    LockedScheduler scheduler{clock};
    std::mutex mutex;
    std::vector<Publication> publications;
    // Declared last, so it is destroyed first: its callback uses the mutex and the publications,
    // and it holds the framework and the scheduler by reference or pointer.
    std::unique_ptr<MeetingLiveTranscriber> transcriber = std::make_unique<MeetingLiveTranscriber>(
        framework,
        [this](int sequence, std::vector<MeetingLiveLine> lines, MeetingLiveTranscriptStatus status) {
            std::lock_guard lock(mutex);
            publications.push_back({sequence, std::move(lines), std::move(status)});
        },
        &scheduler);
};

// Appends a 300 Hz tone that begins at `from` seconds, then publishes the queue. At the default
// rate 0.3 s makes 14400 samples; rounding keeps a product just under a whole number from losing
// one.
void fill(MeetingLiveAudioQueue& queue, double from, double seconds, double rate = 48000)
{
    std::vector<float> samples(size_t(std::llround(seconds * rate)));
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = float(0.3 * std::sin(2 * M_PI * 300 * double(index) / rate));
    queue.append(samples.data(), std::int64_t(samples.size()), from, rate);
    queue.publish();
}

} // namespace

TEST_F(LiveTranscriberTest, AnUnsupportedLanguageReportsOnceAndStops)
{
    EXPECT_FALSE(prepared(QStringLiteral("fr-FR")));
    const auto seen = published();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sequence, 1);
    EXPECT_TRUE(seen[0].lines.empty());
    EXPECT_EQ(seen[0].status,
              MeetingLiveTranscriptStatus::unavailable(MeetingLiveTranscriptStatus::unsupportedLanguageMessage()));
    // Even a supported language is refused now, and the second that follows brings no further
    // publication.
    EXPECT_FALSE(prepared()) << "a stopped transcriber cannot be prepared";
    advance(1);
    EXPECT_EQ(published().size(), 1u);
}

TEST_F(LiveTranscriberTest, WaitsForSpeechDataThenStarts)
{
    framework.status = SpeechAssetStatus::supported;
    auto ready = transcriber->prepare(QStringLiteral("en-US"), {});
    advance(0.3);
    auto seen = published();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status.kind, StatusKind::waitingForSpeech);

    advance(11.7); // the data appears 12 s after the first check
    framework.status = SpeechAssetStatus::installed;
    EXPECT_EQ(ready.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    // The clock now stands at 0.3 + 11.7 + 2.9 = 14.9 s. Re-checks 5 s apart fall at 5, 10 and 15
    // s, so the data installed at 12 s is noticed only with the next 0.1 s.
    advance(2.9);
    EXPECT_EQ(ready.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "before the third re-check";
    advance(0.1);
    ASSERT_EQ(ready.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(ready.get());
    advance(0.3);
    seen = published();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].sequence, 2);
    EXPECT_EQ(seen[1].status.kind, StatusKind::starting);
}

TEST_F(LiveTranscriberTest, ACancelledOrStoppedWaitEndsWithoutAReport)
{
    framework.status = SpeechAssetStatus::supported;
    CancellationSource cancel;
    auto ready = transcriber->prepare(QStringLiteral("en-US"), {}, cancel.token());
    advance(1);
    cancel.cancel();
    advance(5);
    ASSERT_EQ(ready.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(ready.get());
    const auto seen = published();
    ASSERT_EQ(seen.size(), 1u) << "only the waiting status";

    // The clock does not move for this transcriber, so stop() itself has to end the wait; no timer
    // can do it. Any report, even the waiting status, fails the test.
    auto other = std::make_unique<MeetingLiveTranscriber>(framework, [](auto...) { ADD_FAILURE() << "no report"; },
                                                          &scheduler);
    auto waiting = other->prepare(QStringLiteral("en-US"), {});
    other->waitUntilIdle();
    other->stop().wait();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
}

TEST_F(LiveTranscriberTest, PausedBeforeRunStaysPausedAndOnlyNewerRevisionsCount)
{
    transcriber->setPaused(true, 1);
    ASSERT_TRUE(prepared());
    EXPECT_EQ(framework.modules.back()->contextualStrings, QStringList{QStringLiteral("Korvel")});
    MeetingLiveAudioFeed feed(8);
    transcriber->run(feed);
    fill(*feed.microphone, 0, 0.3);
    advance(1);
    EXPECT_EQ(published().back().status.kind, StatusKind::paused);
    EXPECT_EQ(framework.modules[size_t(laneModule(0))]->samples, 0) << "no pump while paused";

    // Revision 1 was already taken by the first setPaused(), so this call is ignored although its
    // value differs.
    transcriber->setPaused(false, 1); // stale
    advance(0.5);
    EXPECT_EQ(published().back().status.kind, StatusKind::paused);

    transcriber->setPaused(false, 2);
    advance(0.5);
    EXPECT_EQ(published().back().status.kind, StatusKind::live);
    // 0.3 s at 16000 samples a second is 4800. Waiting for 4700, the lower edge of the tolerance
    // below, keeps the loop from hanging on a few samples the conversion may hold back.
    for (int attempt = 0; attempt < 30000 && framework.modules[size_t(laneModule(0))]->samples < 4700; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NEAR(double(framework.modules[size_t(laneModule(0))]->samples), 0.3 * 16000, 100);

    // Pausing drains what was captured and ends each lane's utterance.
    fill(*feed.microphone, 0.3, 0.2);
    transcriber->setPaused(true, 3);
    transcriber->waitUntilIdle();
    const auto ended = [&](int lane) { return framework.modules[size_t(laneModule(lane))]->utterancesEnded.load(); };
    for (int attempt = 0; attempt < 30000 && (ended(0) < 1 || ended(1) < 1); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ended(0), 1);
    EXPECT_EQ(ended(1), 1);
    // 0.3 s from before and 0.2 s just added make 0.5 s, or 8000 samples: the audio captured
    // before the pause still reached the recogniser.
    EXPECT_NEAR(double(framework.modules[size_t(laneModule(0))]->samples), 0.5 * 16000, 100);
    advance(0.3);
    EXPECT_EQ(published().back().status.kind, StatusKind::paused);
}

TEST_F(LiveTranscriberTest, PublishesCoalescedFullListsInRisingSequence)
{
    ASSERT_TRUE(prepared());
    MeetingLiveAudioFeed feed(8);
    transcriber->run(feed);
    advance(0.3);
    ASSERT_EQ(published().size(), 1u) << "starting and live ride in one publication";
    EXPECT_EQ(published()[0].status.kind, StatusKind::live);

    heard(0, result(QStringLiteral("hello"), 1.0, 1.4, false));
    heard(1, result(QStringLiteral("hi there"), 0.5, 1.0, true));
    // Both results arrived within one interval, so they go out together as sequence 2. The system
    // line comes first because it starts at 0.5, before the microphone's 1.0.
    advance(0.1);
    EXPECT_EQ(published().size(), 1u) << "not before 0.3 s";
    advance(0.2);
    auto seen = published();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].sequence, 2);
    ASSERT_EQ(seen[1].lines.size(), 2u);
    EXPECT_EQ(seen[1].lines[0].id, QStringLiteral("system-0"));
    EXPECT_EQ(seen[1].lines[1].id, QStringLiteral("microphone-volatile"));

    // The same volatile text again changes nothing, so nothing is sent.
    heard(0, result(QStringLiteral("hello"), 1.0, 1.4, false));
    advance(0.5);
    EXPECT_EQ(published().size(), 2u);

    // A result whose runs have no times is placed by its own range.
    heard(0, SpeechResult{{{SpeechRun{QStringLiteral("hello world"), std::nullopt}}}, {2.0, 1.0}, true});
    advance(0.3);
    seen = published();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].sequence, 3);
    // The final runs from 2.0 to 3.0 and so removes the volatile "hello", which starts at 1.0.
    // What stays is the system line and the new microphone line.
    ASSERT_EQ(seen[2].lines.size(), 2u);
    EXPECT_EQ(seen[2].lines[1].text, QStringLiteral("hello world"));
    EXPECT_EQ(seen[2].lines[1].start, 2.0);
}

TEST_F(LiveTranscriberTest, StopSilencesLateResultsAndPendingPublications)
{
    ASSERT_TRUE(prepared());
    MeetingLiveAudioFeed feed(8);
    transcriber->run(feed);
    advance(0.3);
    heard(0, result(QStringLiteral("pending"), 0, 1, true));
    // The pending result has been received, but the clock has not moved since, so its publication
    // is still outstanding when stop() comes.
    const size_t before = published().size();
    transcriber->stop().wait();
    // Pushed directly, since heard() would insist that the transcriber counts the result.
    framework.modules[size_t(laneModule(1))]->channel->push(result(QStringLiteral("late"), 2, 3, true));
    advance(1);
    EXPECT_EQ(published().size(), before);
    EXPECT_TRUE(framework.modules[size_t(laneModule(0))]->cancelled);
    EXPECT_TRUE(framework.modules[size_t(laneModule(1))]->cancelled);
}

TEST_F(LiveTranscriberTest, EndingResultsReportTheGeneralSentenceExactlyOnce)
{
    ASSERT_TRUE(prepared());
    MeetingLiveAudioFeed feed(8);
    transcriber->run(feed);
    advance(0.3);
    const size_t before = published().size();
    framework.modules[size_t(laneModule(0))]->channel->finish();
    // The clock stands still in this loop, so the report has to come without waiting for the next
    // publishing interval. The second that follows gives a duplicate report time to show up.
    for (int attempt = 0; attempt < 30000 && published().size() == before; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    advance(1);
    const auto seen = published();
    ASSERT_EQ(seen.size(), before + 1) << "the other lane's ending stream reports nothing";
    EXPECT_EQ(seen.back().sequence, int(before) + 1);
    EXPECT_TRUE(seen.back().lines.empty());
    EXPECT_EQ(seen.back().status,
              MeetingLiveTranscriptStatus::unavailable(MeetingLiveTranscriptStatus::unavailableMessage()));
    EXPECT_TRUE(framework.modules[size_t(laneModule(1))]->cancelled);
}
