#pragma once
// Parts of the test services' sound server a test plays, listens or holds with: a tone, a
// recording of the default sink's monitor, and a hold of a connection's loop lock.

#include "Platform/PulseAudio/PulseConnection.h"
#include "Platform/Sound/SoundOutput.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

namespace korvel::test {

// A 440 Hz tone of `seconds` to play into the default sink, whose monitor is the test
// server's default source.
inline PcmSound tone(double seconds)
{
    PcmSound sound;
    sound.samples.resize(std::size_t(seconds * sound.sampleRate));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = qint16(12000 * std::sin(2 * std::numbers::pi * 440 * double(i) / sound.sampleRate));
    return sound;
}

// Power of one frequency in 16-bit samples (Goertzel).
inline double power(const std::vector<float>& samples, double frequency, double rate)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (float sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// Records the default sink's monitor as 32-bit float mono at 48 kHz into a file.
class MonitorRecording {
public:
    MonitorRecording()
    {
        m_recorder.setStandardOutputFile(m_dir.filePath("monitor.raw"));
        m_recorder.start("parec", {"--device=@DEFAULT_MONITOR@", "--format=float32le", "--channels=1", "--rate=48000",
                                   "--latency-msec=20"});
        m_recorder.waitForStarted();
    }
    ~MonitorRecording()
    {
        m_recorder.terminate();
        m_recorder.waitForFinished();
    }
    std::vector<float> samples() const
    {
        const QByteArray raw = readFile(m_dir.filePath("monitor.raw"));
        std::vector<float> samples(size_t(raw.size()) / 4);
        std::memcpy(samples.data(), raw.constData(), samples.size() * 4);
        return samples;
    }
    // Whether the last half second recorded holds the tone.
    bool hears(double frequency) const
    {
        std::vector<float> all = samples();
        if (all.size() < 24000)
            return false;
        const std::vector<float> last(all.end() - 24000, all.end());
        return power(last, frequency, 48000) > 1e6;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_recorder;
};

// Holds the server loop's lock on a thread of its own, as a slow read in a stream's write
// callback does, until release(); after ten seconds it lets go by itself, so a call that
// waits for the lock comes back late instead of never.
class LoopHold {
public:
    explicit LoopHold(std::shared_ptr<PulseContext> pulse) : m_pulse(std::move(pulse))
    {
        std::promise<void> held;
        std::future<void> taken = held.get_future();
        m_thread = std::thread([this, held = std::move(held)]() mutable {
            PulseContext::Lock lock(*m_pulse);
            held.set_value();
            std::unique_lock guard(m_mutex);
            m_released.wait_for(guard, std::chrono::seconds(10), [this] { return m_releasing; });
            m_lapsed = !m_releasing;
        });
        taken.wait();
    }
    ~LoopHold() { release(); }
    // Lets go; false when the hold had already lapsed.
    bool release()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard guard(m_mutex);
                m_releasing = true;
            }
            m_released.notify_one();
            m_thread.join();
        }
        return !m_lapsed;
    }

private:
    std::shared_ptr<PulseContext> m_pulse;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releasing = false; // guarded by m_mutex
    bool m_lapsed = false;
    std::thread m_thread;
};

} // namespace korvel::test
