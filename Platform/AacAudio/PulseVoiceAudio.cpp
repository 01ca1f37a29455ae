#include "Platform/AacAudio/PulseVoiceAudio.h"

#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/AacFileWriter.h"
#include "Platform/AudioCapture/AudioCaptureSystem.h"
#include "Platform/AudioPlayback/AudioPlaybackOutput.h"
#include "Platform/AudioPlayback/WorkerPlaybackStream.h"

#include "Core/KorvelError.h"
#include "Core/Revision.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace korvel {

namespace {

constexpr int kRate = AacFileWriter::kSampleRate;
constexpr auto kDrainInterval = std::chrono::milliseconds(50);
// The stream hands its audio on at the pace it is drained: fewer wake-ups than the
// capture's default fragments, and the meter still moves every drain.
constexpr auto kFragment = std::chrono::milliseconds(50);
// How long a stop waits beyond one fragment for the audio captured up to it.
constexpr auto kTailMargin = std::chrono::milliseconds(150);
// How long after a failed reopening of a broken stream the next one is tried.
constexpr auto kReopenInterval = std::chrono::seconds(1);

float decibels(double amplitude)
{
    return amplitude > 0 ? std::max(-160.0f, static_cast<float>(20 * std::log10(amplitude))) : -160.0f;
}

class PulseRecorder final : public AudioRecorder {
public:
    PulseRecorder(AudioCaptureSystem& capture, const QString& path, std::function<void(AudioRecorderEvent)> events)
        : m_capture(capture), m_writer(path), m_events(std::move(events))
    {
        m_ring.resize(kRate * 4);
        m_held.reserve(kRate);
        m_block.reserve(m_ring.size());
    }

    ~PulseRecorder() override { stop(); }

    void record() override
    {
        if (m_stopped)
            throw KorvelError(QStringLiteral("The recording has already ended."));
        if (liveStream())
            return;
        std::shared_ptr<Stream> stream;
        try {
            stream = openStream();
        } catch (const AudioSystemFailure& failure) {
            throw KorvelError(QStringLiteral("The microphone could not be opened: %1").arg(QString::fromUtf8(failure.what())));
        }
        {
            std::lock_guard lock(m_streamMutex);
            m_stream = stream;
        }
        goLive(*stream);
        if (!m_draining.exchange(true))
            m_worker.postAt(std::chrono::steady_clock::now() + kDrainInterval, [this] { drainLoop(); });
    }

    // Returns at once: the stream ends on the worker once its tail has come.
    void pause() override
    {
        if (!liveStream() || m_stopped)
            return;
        m_worker.post([this, stream = endLiveStream()]() mutable { awaitTail(stream); });
    }

    void stop() override
    {
        if (m_stopped.exchange(true))
            return;
        m_worker.post([this, stream = endLiveStream()]() mutable {
            awaitTail(stream);
            drain();
            try {
                m_writer.finish();
            } catch (const KorvelError&) {
                // The fragments already on disk still play; the store looks at the file.
            }
        });
        m_worker.waitUntilIdle();
    }

    double currentTime() const override { return double(m_written.load()) / kRate; }

    AudioMeter meter() const override { return AudioMeter{m_average.load(), m_peak.load()}; }

private:
    // Hands one stream's audio to the recorder, tagged with the stream.
    struct Part final : AudioCaptureReceiver {
        Part(PulseRecorder& recorder, std::uint64_t generation) : recorder(recorder), generation(generation) {}
        void receive(const float* samples, std::uint32_t frames, HostTime captured) noexcept override
        {
            recorder.receive(generation, samples, frames, captured);
        }
        void discontinuity() noexcept override {}
        PulseRecorder& recorder;
        const std::uint64_t generation;
    };
    // The stream goes before the receiver it delivers to.
    struct Stream {
        Stream(PulseRecorder& recorder, std::uint64_t generation) : part(recorder, generation) {}
        Part part;
        std::unique_ptr<AudioCaptureStream> stream;
    };

    std::shared_ptr<Stream> liveStream()
    {
        std::lock_guard lock(m_streamMutex);
        return m_stream;
    }

    // A stream of the default input into a new part; throws AudioSystemFailure. A stream that
    // breaks (the sound server went away) is replaced on the worker, as often as it takes.
    std::shared_ptr<Stream> openStream()
    {
        auto stream = std::make_shared<Stream>(*this, ++m_generation);
        const std::uint64_t generation = stream->part.generation;
        stream->stream = m_capture.record(
            m_capture.defaultInput(), AudioCaptureFormat{double(kRate), 1}, stream->part,
            [this, generation](AudioStreamEvent event) {
                if (event == AudioStreamEvent::failed)
                    m_worker.post([this, generation] { reopen(generation); });
            },
            kFragment);
        return stream;
    }

    void goLive(const Stream& stream)
    {
        std::lock_guard lock(m_ringMutex);
        m_live = stream.part.generation;
    }

    // On the worker: the stream `generation` broke. While it is still the live one, a new
    // stream takes its place and its audio follows what was written; until one opens, nothing
    // is recorded and a new try follows a moment later.
    void reopen(std::uint64_t generation)
    {
        // Under m_streamMutex.
        const auto isLive = [&] { return !m_stopped && m_stream && m_stream->part.generation == generation; };
        {
            std::lock_guard lock(m_streamMutex);
            if (!isLive())
                return;
        }
        std::shared_ptr<Stream> stream;
        try {
            stream = openStream();
        } catch (const AudioSystemFailure&) {
            m_worker.postAt(std::chrono::steady_clock::now() + kReopenInterval, [this, generation] { reopen(generation); });
            return;
        }
        std::shared_ptr<Stream> broken; // closed once the lock is let go
        {
            std::lock_guard lock(m_streamMutex);
            if (!isLive())
                return; // paused or stopped meanwhile: the new stream goes unused
            broken = std::exchange(m_stream, stream);
            goLive(*stream);
        }
    }

    // On the caller's thread: the live stream is to end with the audio captured up to now.
    // A stream still handing on an earlier tail then gives the rest of it up.
    std::shared_ptr<Stream> endLiveStream()
    {
        std::shared_ptr<Stream> stream;
        {
            std::lock_guard lock(m_streamMutex);
            stream = std::move(m_stream);
        }
        std::lock_guard lock(m_ringMutex);
        if (stream) {
            if (m_ending != 0)
                flushHeld();
            m_ending = stream->part.generation;
            m_keepUntil = hostTimeNow();
        }
        m_live = 0;
        return stream;
    }

    // On the worker: waits until the ending stream has handed on the audio captured up to its
    // end (the server holds up to a fragment of it), or far longer than a fragment, then ends it.
    void awaitTail(std::shared_ptr<Stream>& stream)
    {
        if (!stream)
            return;
        {
            std::unique_lock lock(m_ringMutex);
            const std::uint64_t generation = stream->part.generation;
            m_tailArrived.wait_for(lock, kFragment + kTailMargin, [&] { return m_ending != generation; });
            if (m_ending == generation) {
                m_ending = 0;
                flushHeld();
            }
        }
        stream.reset();
    }

    void receive(std::uint64_t generation, const float* samples, std::uint32_t frames, HostTime captured) noexcept
    {
        std::lock_guard lock(m_ringMutex);
        if (generation == m_ending) {
            std::size_t wanted = frames;
            if (captured + hostTimeForSeconds(double(frames) / kRate) >= m_keepUntil) {
                // The audio captured after the end is left out.
                const double before = captured < m_keepUntil ? secondsForHostTime(m_keepUntil - captured) : 0;
                wanted = std::min<std::size_t>(frames, std::size_t(std::llround(before * kRate)));
                append(samples, wanted);
                m_ending = 0;
                flushHeld();
                m_tailArrived.notify_all();
                return;
            }
            append(samples, wanted);
        } else if (generation == m_live) {
            if (m_ending != 0) {
                // Follows the ending stream's tail.
                const std::size_t count = std::min<std::size_t>(frames, m_held.capacity() - m_held.size());
                m_held.insert(m_held.end(), samples, samples + count);
            } else {
                append(samples, frames);
            }
        }
    }

    // Guarded by m_ringMutex.
    void append(const float* samples, std::size_t frames)
    {
        const std::size_t count = std::min<std::size_t>(frames, m_ring.size() - m_filled);
        std::copy_n(samples, count, m_ring.begin() + static_cast<std::ptrdiff_t>(m_filled));
        m_filled += count;
    }

    // Guarded by m_ringMutex.
    void flushHeld()
    {
        append(m_held.data(), m_held.size());
        m_held.clear();
    }


    void drainLoop()
    {
        if (m_stopped)
            return;
        drain();
        m_worker.postAt(std::chrono::steady_clock::now() + kDrainInterval, [this] { drainLoop(); });
    }

    // Encodes what the stream delivered and measures it; on the worker.
    void drain()
    {
        {
            std::lock_guard lock(m_ringMutex);
            m_block.assign(m_ring.begin(), m_ring.begin() + static_cast<std::ptrdiff_t>(m_filled));
            m_filled = 0;
        }
        if (m_block.empty() || m_failed)
            return;
        double sum = 0;
        float peak = 0;
        for (float sample : m_block) {
            sum += double(sample) * sample;
            peak = std::max(peak, std::fabs(sample));
        }
        m_average = decibels(std::sqrt(sum / double(m_block.size())));
        m_peak = decibels(peak);
        try {
            m_writer.write(m_block.data(), m_block.size());
            m_written = m_writer.samplesWritten();
        } catch (const DiskFullError& error) {
            m_failed = true;
            report(error.message(), true);
        } catch (const KorvelError& error) {
            m_failed = true;
            report(error.message());
        }
    }

    void report(const QString& message, bool diskFull = false)
    {
        if (!m_stopped)
            m_events(AudioRecorderEvent{AudioRecorderEvent::Kind::encodingFailed, false, message, diskFull});
    }

    AudioCaptureSystem& m_capture;
    AacFileWriter m_writer; // used on the worker only, once a stream exists
    std::function<void(AudioRecorderEvent)> m_events;
    std::mutex m_ringMutex;
    std::vector<float> m_ring; // preallocated; guarded by m_ringMutex
    std::size_t m_filled = 0;  // guarded by m_ringMutex
    // The live stream, the one whose tail is awaited (0 for none), and the host time up to
    // which the ending one's audio is kept. Guarded by m_ringMutex.
    std::uint64_t m_live = 0;
    std::uint64_t m_ending = 0;
    HostTime m_keepUntil = 0;
    std::vector<float> m_held; // the live stream's audio while a tail is awaited; preallocated
    std::condition_variable m_tailArrived;
    std::vector<float> m_block; // the worker's copy
    std::atomic<std::size_t> m_written{0};
    std::atomic<float> m_average{-160};
    std::atomic<float> m_peak{-160};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_draining{false};
    bool m_failed = false; // on the worker
    // The live stream, guarded by m_streamMutex; an ending one is the worker's.
    std::mutex m_streamMutex;
    std::shared_ptr<Stream> m_stream;
    std::atomic<std::uint64_t> m_generation{0};
    SerialWorker m_worker{QStringLiteral("app.korvel.recorder-encoding")};
};

// The clip a player's stream reads: decoded on the output's thread, moved on the player's
// worker, its position and state set and read on the player's thread. While a move is under
// way the reader is the worker's and the stream plays silence.
struct Clip final : AudioPlaybackSource {
    Clip(const QString& path, std::function<void()> finished)
        : reader(path), rate(reader.sampleRate()), duration(reader.duration()), finished(std::move(finished))
    {
    }

    void render(float* samples, std::size_t frames) noexcept override
    {
        bool ended = false;
        {
            std::lock_guard lock(mutex);
            std::size_t count = 0;
            if (playing && moves == 0) {
                count = reader.read(samples, frames);
                position += static_cast<std::int64_t>(count);
                if (count < frames) {
                    playing = false;
                    ended = true;
                }
            }
            std::fill(samples + count, samples + frames, 0.0f);
        }
        if (ended) {
            std::lock_guard lock(finishMutex);
            if (!closed)
                finished();
        }
    }

    std::mutex mutex;
    AacFileReader reader;        // guarded by mutex while no move is under way; the worker's during one
    const int rate;
    const double duration;
    std::int64_t position = 0;   // samples; guarded by mutex
    bool playing = false;        // guarded by mutex
    int moves = 0;               // moves asked for and not yet done; guarded by mutex
    LatestRequest latestMove;
    std::mutex finishMutex;
    bool closed = false; // the player is gone: no finish is reported; guarded by finishMutex
    const std::function<void()> finished;
};

class PulsePlayer final : public AudioPlayer {
public:
    PulsePlayer(SerialWorker& worker, AudioPlaybackOutput& output, const QString& path,
                std::function<void()> finished)
        : m_worker(worker), m_clip(std::make_shared<Clip>(path, std::move(finished)))
    {
        try {
            auto stream = output.open(m_clip->rate, 1, *m_clip);
            m_stream = std::make_unique<WorkerPlaybackStream>(worker, m_clip, std::move(stream));
        } catch (const AudioPlaybackFailure& failure) {
            throw KorvelError(failure.message());
        }
    }

    // The stream closes on the worker; until then it plays silence and reports no end.
    ~PulsePlayer() override
    {
        {
            std::lock_guard lock(m_clip->mutex);
            m_clip->playing = false;
        }
        std::lock_guard lock(m_clip->finishMutex);
        m_clip->closed = true;
    }

    bool play() override
    {
        {
            std::lock_guard lock(m_clip->mutex);
            m_clip->playing = true;
        }
        m_stream->setActive(true);
        return true;
    }

    void pause() override
    {
        m_stream->setActive(false);
        std::lock_guard lock(m_clip->mutex);
        m_clip->playing = false;
    }

    bool isPlaying() const override
    {
        std::lock_guard lock(m_clip->mutex);
        return m_clip->playing;
    }

    double currentTime() const override
    {
        std::lock_guard lock(m_clip->mutex);
        return double(m_clip->position) / m_clip->rate;
    }

    // Takes the new position at once; the reader moves on the worker, before the stream
    // changes asked for after this, and only for the latest move.
    void setCurrentTime(double seconds) override
    {
        seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, m_clip->duration) : 0.0;
        {
            std::lock_guard lock(m_clip->mutex);
            m_clip->position = static_cast<std::int64_t>(std::llround(seconds * m_clip->rate));
            ++m_clip->moves;
        }
        m_worker.post([clip = m_clip, seconds, move = m_clip->latestMove.advance()] {
            if (clip->latestMove.isLatest(move))
                clip->reader.seek(seconds);
            std::lock_guard lock(clip->mutex);
            --clip->moves;
        });
    }

    double duration() const override { return m_clip->duration; }

private:
    SerialWorker& m_worker;
    std::shared_ptr<Clip> m_clip;
    std::unique_ptr<WorkerPlaybackStream> m_stream;
};

} // namespace

PulseVoiceAudio::PulseVoiceAudio(AudioCaptureSystem& capture, AudioPlaybackOutput& output)
    : m_capture(capture), m_output(output)
{
}

PulseVoiceAudio::~PulseVoiceAudio() = default;

void PulseVoiceAudio::requestMicrophone(std::function<void(MicrophoneAnswer)> answer)
{
    m_worker.post([this, answer = std::move(answer)] {
        MicrophoneAnswer found = MicrophoneAnswer::noMicrophone;
        try {
            if (!m_capture.defaultInput().isEmpty())
                found = MicrophoneAnswer::granted;
        } catch (const AudioSystemFailure& failure) {
            switch (failure.kind()) {
            case AudioSystemFailure::Kind::refused:
                found = MicrophoneAnswer::refused;
                break;
            case AudioSystemFailure::Kind::unreachable:
                found = MicrophoneAnswer::noSoundServer;
                break;
            case AudioSystemFailure::Kind::missing:
                found = MicrophoneAnswer::noMicrophone;
                break;
            case AudioSystemFailure::Kind::failed:
                found = MicrophoneAnswer::failed;
                break;
            }
        }
        answer(found);
    });
}

std::unique_ptr<AudioRecorder> PulseVoiceAudio::makeRecorder(const QString& path,
                                                             std::function<void(AudioRecorderEvent)> events)
{
    return std::make_unique<PulseRecorder>(m_capture, path, std::move(events));
}

std::unique_ptr<AudioPlayer> PulseVoiceAudio::makePlayer(const QString& path, std::function<void()> finished)
{
    return std::make_unique<PulsePlayer>(m_playbackWorker, m_output, path, std::move(finished));
}

double PulseVoiceAudio::fileDuration(const QString& path)
{
    return audioFileDuration(path);
}

std::unique_ptr<AudioSamples> PulseVoiceAudio::openSamples(const QString& path)
{
    return std::make_unique<AacFileReader>(path);
}

} // namespace korvel
