// A disk that stops answering while both sources go on delivering: the recording rides it
// out, keeping everything the rings can hold and leaving silence where they could not. And
// the whole capture standing still while the sound server goes on recording.

#include "tests/Meetings/Capture/CaptureWorkerFixture.h"
#include "tests/support/ThreadStates.h"

#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

// Holds the recording's file writes while shut, as a disk that stopped answering.
class DiskGate {
public:
    static std::function<void()> hook(const std::shared_ptr<DiskGate>& gate)
    {
        return [gate] {
            std::unique_lock lock(gate->m_mutex);
            gate->m_holding = gate->m_shut;
            gate->m_changed.notify_all();
            gate->m_changed.wait(lock, [&] { return !gate->m_shut; });
            gate->m_holding = false;
        };
    }
    void shut()
    {
        std::lock_guard lock(m_mutex);
        m_shut = true;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_shut = false;
        m_changed.notify_all();
    }
    // True once a write waits at the shut gate.
    bool waitUntilHolding()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_holding; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_shut = false;
    bool m_holding = false;
};

class CaptureStallTest : public CaptureWorkerTest {
protected:
    // The level of every buffer fed at a step: a sample tells the moment it was recorded.
    static float momentLevel(long long step) { return float(step + 1) / 4096.0f; }

    // Feeds both sources `seconds` of 10 ms buffers of their moment's level; with `drains`,
    // drains on the way as the ticker would.
    void feedMoments(double seconds, bool drains)
    {
        for (long long end = m_step + std::llround(seconds / 0.01); m_step < end;) {
            feedMoment(m_step, clock.now());
            clock.advance(0.01);
            if (++m_step % 16 == 0 && drains)
                drain();
        }
        if (drains)
            drain();
    }

    // Feeds both sources the buffer of moment `step`, recorded at host time `recorded`.
    void feedMoment(long long step, HostTime recorded)
    {
        audio.feed(kMicrophone, std::vector<float>(480, momentLevel(step)), recorded);
        audio.feed(kMonitor, std::vector<float>(960, momentLevel(step)), recorded);
    }

    // A fresh recording whose file writes pass `gate`, fed for a second; then the gate
    // shuts and a write waits at it.
    void startThenStallTheDisk(const std::shared_ptr<DiskGate>& gate)
    {
        QDir(folder()).removeRecursively();
        worker = std::make_unique<MeetingAudioCaptureWorker>(audio, sleep, clock);
        worker->setBeforeFileWrite(DiskGate::hook(gate));
        m_step = 0;
        ASSERT_EQ(messageOf(start()), "ok");
        feedMoments(1.0, true);
        gate->shut();
        feedMoments(0.01, false);
        ASSERT_TRUE(gate->waitUntilHolding());
    }

    struct Placement {
        long long silent = 0;    // frames of silence
        long long misplaced = 0; // frames holding another moment's level
    };
    // Frame k of a track recorded from the start holds the level of moment k / 480, or silence.
    static Placement placement(const std::vector<float>& samples)
    {
        Placement result;
        for (size_t k = 0; k < samples.size(); ++k) {
            if (samples[k] == 0.0f)
                ++result.silent;
            else if (samples[k] != momentLevel(static_cast<long long>(k / 480)))
                ++result.misplaced;
        }
        return result;
    }

    // Stops the recording: both tracks last `seconds`, every moment in them is in its place,
    // and they hold `silence` seconds of silence, within `within`.
    void stopExpectingEveryMomentInPlace(double seconds, double silence, double within)
    {
        auto result = stop();
        ASSERT_TRUE(result.ok()) << messageOf(result).toStdString();
        EXPECT_EQ(result.get().warnings, QStringList());
        EXPECT_NEAR(result.get().duration, seconds, 1e-6);
        for (const QString& url : {result.get().microphoneURL, result.get().systemURL}) {
            SCOPED_TRACE(QFileInfo(url).fileName().toStdString());
            const TrackContents track = readTrack(url);
            EXPECT_EQ(track.samples.size(), size_t(std::llround(seconds * 48000)));
            const Placement placed = placement(track.samples);
            EXPECT_EQ(placed.misplaced, 0);
            EXPECT_NEAR(double(placed.silent) / 48000, silence, within);
        }
    }

    long long m_step = 0;
};

} // namespace

// Both tracks keep recording time through a stalled disk: five seconds are kept whole, and
// of fifteen the rings keep twelve and the rest is silence at the same place in both files.
// The microphone is not restarted for it, and nothing interrupts the recording.
TEST_F(CaptureStallTest, AStalledDiskNeverEndsTheRecordingAndTheTracksStayAligned)
{
    struct Case {
        const char* name;
        double stall;   // seconds fed while the disk does not answer
        double silence; // seconds of silence in each track
    };
    const Case cases[] = {{"5 s", 5.0, 0.0}, {"15 s", 15.0, 15.0 - MeetingAudioRing::kHeldSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gate = std::make_shared<DiskGate>();
        const int microphoneCalls = audio.recordCalls(kMicrophone);
        startThenStallTheDisk(gate);
        feedMoments(c.stall, false);
        gate->open();
        drain(); // the disk answers again before the next buffer arrives
        feedMoments(1.0, true);

        const MeetingAudioCaptureStatus running = status();
        EXPECT_TRUE(running.isRecording);
        EXPECT_EQ(running.interruptionMessage, std::nullopt);
        EXPECT_EQ(audio.recordCalls(kMicrophone), microphoneCalls + 1) << "a slow disk is no silent microphone";
        stopExpectingEveryMomentInPlace(2.01 + c.stall, c.silence, 0.05);
    }
}

// A stop, a cancel, the worker's end or the close before the process ends that comes while
// the disk does not answer waits for it, then finishes as it would have: the stop and the
// close with everything recorded, the cancel with no file left, the end with the files kept.
// The close needs no main thread (this one waits for it), and no cancel after it deletes the
// files it closed.
TEST_F(CaptureStallTest, EveryWayOfEndingWaitsOutAStalledDisk)
{
    enum class End { stop, cancel, destroy, exit };
    for (const End end : {End::stop, End::cancel, End::destroy, End::exit}) {
        SCOPED_TRACE(int(end));
        const auto gate = std::make_shared<DiskGate>();
        startThenStallTheDisk(gate);
        feedMoments(2.0, false);
        QObject context;
        std::optional<Outcome<MeetingCapturedAudio>> stopped;
        std::optional<Outcome<void>> cancelled;
        switch (end) {
        case End::stop:
            worker->stop(&context, [&](Outcome<MeetingCapturedAudio> outcome) { stopped = std::move(outcome); });
            gate->open();
            ASSERT_TRUE(pumpUntil([&] { return stopped.has_value(); }, 20000));
            ASSERT_TRUE(stopped->ok()) << messageOf(*stopped).toStdString();
            EXPECT_EQ(stopped->get().warnings, QStringList());
            break;
        case End::cancel:
            worker->cancel(&context, [&](Outcome<void> outcome) { cancelled = std::move(outcome); });
            gate->open();
            ASSERT_TRUE(pumpUntil([&] { return cancelled.has_value(); }, 20000));
            break;
        case End::destroy: {
            // The destructor waits for the queue, which waits for the disk: the disk answers
            // once this thread has gone to sleep inside it.
            const pid_t destroyer = currentThreadID();
            std::atomic<bool> destroying{false}, opened{false};
            std::thread disk([&] {
                while (!destroying)
                    std::this_thread::yield();
                while (!isAsleep(destroyer))
                    std::this_thread::yield();
                opened = true;
                gate->open();
            });
            destroying = true;
            worker.reset();
            EXPECT_TRUE(opened) << "the destructor returned before the disk answered";
            disk.join();
            break;
        }
        case End::exit: {
            std::atomic<bool> closed{false}, returned{false};
            std::atomic<pid_t> closing{0};
            std::thread exiting([&] {
                closing = currentThreadID();
                closed = MeetingAudioCaptureWorker::closeAllTracksBeforeExit(std::chrono::steady_clock::now()
                                                                             + std::chrono::seconds(10));
                returned = true;
            });
            // The disk answers once the close waits for it.
            while (!returned && !(closing != 0 && isAsleep(closing)))
                std::this_thread::yield();
            EXPECT_FALSE(returned) << "the close returned before the disk answered";
            gate->open();
            exiting.join();
            EXPECT_TRUE(closed);
            worker->cancel(&context, [&](Outcome<void> outcome) { cancelled = std::move(outcome); });
            ASSERT_TRUE(pumpUntil([&] { return cancelled.has_value(); }, 20000));
            break;
        }
        }
        for (const QString& name : {QStringLiteral("microphone.caf"), QStringLiteral("system.caf")}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(QFileInfo::exists(trackPath(name)), end != End::cancel);
            if (end != End::stop && end != End::exit)
                continue;
            const TrackContents track = readTrack(trackPath(name));
            EXPECT_EQ(track.samples.size(), size_t(std::llround(3.01 * 48000)));
            EXPECT_EQ(placement(track.samples).silent, 0);
            EXPECT_EQ(placement(track.samples).misplaced, 0);
        }
        EXPECT_EQ(audio.openStreams(), 0);
        EXPECT_EQ(sleep.delays(), 0);
    }
}

// The whole capture stood still (the process was stopped) while the server went on
// recording. Once it runs again a drain comes before the streams hand over what the server
// held, stamped with when it was recorded: nothing is rebuilt and every moment lands in its
// place. Audio the server dropped, which a stream reports before the audio after it, is
// silence at the same place in both files.
TEST_F(CaptureStallTest, AStandstillOfTheCaptureKeepsWhatTheServerHeld)
{
    struct Case {
        const char* name;
        double held;    // seconds the server held
        double dropped; // seconds it dropped after those
    };
    for (const Case& c : {Case{"8 s held", 8.0, 0.0}, Case{"10 s held, 6 dropped", 10.0, 6.0}}) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        worker = std::make_unique<MeetingAudioCaptureWorker>(audio, sleep, clock);
        const int microphoneCalls = audio.recordCalls(kMicrophone);
        const int monitorCalls = audio.recordCalls(kMonitor);
        m_step = 0;
        ASSERT_EQ(messageOf(start()), "ok");
        const HostTime startedAt = clock.now();
        feedMoments(1.0, true);
        clock.advance(c.held + c.dropped);
        drain();
        for (const long long end = m_step + std::llround(c.held / 0.01); m_step < end; ++m_step)
            feedMoment(m_step, startedAt + hostTimeForSeconds(double(m_step) * 0.01));
        if (c.dropped > 0) {
            audio.breakStream(kMicrophone);
            audio.breakStream(kMonitor);
            m_step += std::llround(c.dropped / 0.01);
        }
        feedMoments(1.0, true);

        const MeetingAudioCaptureStatus running = status();
        EXPECT_TRUE(running.isRecording);
        EXPECT_EQ(running.interruptionMessage, std::nullopt);
        EXPECT_EQ(audio.recordCalls(kMicrophone), microphoneCalls + 1);
        EXPECT_EQ(audio.recordCalls(kMonitor), monitorCalls + 1);
        stopExpectingEveryMomentInPlace(double(m_step) * 0.01, c.dropped, 0.5 / 48000);
    }
}
