/*
 * Plays each sound on a worker thread, through a PulseAudio stream that lives for that one sound.
 * `play` scales the samples on the caller's thread, gives the sound a new generation number and
 * posts it; `playNow` connects, writes the samples in small slices and drains the stream. The
 * generation counter is the only signal between the threads: once it has moved on, an older sound
 * is skipped or flushed at its next check. PulseAudio calls on the stream are made with the loop
 * locked.
 */
#include "Platform/Sound/PulseSoundOutput.h"

#include "Platform/PulseAudio/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

KORVEL_DEFINE_LOG(lcSound, "Sound")

namespace korvel {

namespace {

// Written in slices so that a newer sound can cut in between them; the server keeps
// about this much queued ahead of playback.
constexpr pa_usec_t kTargetLatency = 50'000;
// At 44,100 samples a second a slice is 441 samples, or 882 bytes.
constexpr double kSliceSeconds = 0.01;

// One sound's playback stream; made, used and released with the loop locked.
class SoundStream {
public:
    SoundStream(const PulseContext& pulse, const pa_sample_spec& format) : m_pulse(pulse)
    {
        m_stream = pa_stream_new(pulse.context(), "Feedback", &format, nullptr);
        if (!m_stream)
            return;
        // Both callbacks only wake `waitForRoom`, which then checks for itself. The state callback
        // is needed too, or a stream that breaks would leave the wait without a wake-up.
        pa_stream_set_state_callback(m_stream, &SoundStream::wake, this);
        pa_stream_set_write_callback(m_stream, &SoundStream::wakeToWrite, this);
    }
    ~SoundStream() { PulseContext::releaseStream(m_stream); }
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    pa_stream* get() const { return m_stream; }

    // Waits until the server takes more; the room it takes, or nothing once the stream broke.
    std::size_t waitForRoom() const
    {
        while (true) {
            if (!PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
                return 0;
            const std::size_t room = pa_stream_writable_size(m_stream);
            // PulseAudio reports an error here as the largest size_t, which would otherwise pass
            // for plenty of room.
            if (room == std::size_t(-1))
                return 0;
            if (room > 0)
                return room;
            // Waiting gives up the loop's lock until a signal comes. A wake-up does not say what
            // happened, so the loop tests state and room again.
            pa_threaded_mainloop_wait(m_pulse.mainloop());
        }
    }

private:
    static void wake(pa_stream*, void* self) { static_cast<SoundStream*>(self)->m_pulse.signal(); }
    static void wakeToWrite(pa_stream*, size_t, void* self) { static_cast<SoundStream*>(self)->m_pulse.signal(); }

    const PulseContext& m_pulse;
    pa_stream* m_stream = nullptr;
};

} // namespace

PulseSoundOutput::PulseSoundOutput(std::shared_ptr<PulseConnection> connection) : m_connection(std::move(connection)) {}

PulseSoundOutput::PulseSoundOutput(QString server)
    : PulseSoundOutput(std::make_shared<PulseConnection>(std::move(server)))
{
}

PulseSoundOutput::~PulseSoundOutput()
{
    // Makes a playing or queued sound outdated. `m_worker` is declared last and so destroyed
    // first, while the counter and the connection its jobs use still exist.
    ++m_generation;
}

void PulseSoundOutput::play(PcmSound sound, double volume)
{
    // NaN is handled apart because clamp would pass it through. A gain of at most 1 keeps each
    // product within 16 bits: a sample of 1000 at volume 0.25 becomes 250.
    const double gain = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    for (qint16& sample : sound.samples)
        sample = qint16(std::lround(sample * gain));
    const quint64 generation = ++m_generation;
    m_worker.post([this, sound = std::move(sound), generation] { playNow(sound, generation); });
}

void PulseSoundOutput::playNow(const PcmSound& sound, quint64 generation)
{
    // A sound overtaken while it waited in the queue ends here, before any connection is made.
    if (superseded(generation) || sound.samples.empty())
        return;
    const auto fail = [](const char* step, int error) {
        qCWarning(lcSound) << "Couldn't play a sound:" << step << "failed:" << pa_strerror(error);
    };
    std::shared_ptr<PulseContext> pulse;
    try {
        pulse = m_connection->context();
    } catch (const AudioSystemFailure& failure) {
        return fail("connecting to the sound server", failure.status());
    }
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, sound.sampleRate, 1};
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    // For 44,100 Hz mono this is 4,410 bytes, 50 ms of sound. The fields set to -1 leave the
    // choice to the server.
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(kTargetLatency, &sampleFormat));
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);

    // Declared before the stream, so the stream is released while the lock is still held, on every
    // return path.
    PulseContext::Lock lock(*pulse);
    const auto failOnContext = [&](const char* step) {
        const int error = pa_context_errno(pulse->context());
        fail(step, error == PA_OK ? PA_ERR_UNKNOWN : error);
    };
    SoundStream stream(*pulse, sampleFormat);
    if (!stream.get())
        return failOnContext("pa_stream_new");
    if (pa_stream_connect_playback(stream.get(), nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        return failOnContext("pa_stream_connect_playback");
    if (const int error = pulse->waitUntilReady(stream.get()); error != PA_OK)
        return fail("pa_stream_connect_playback", error);

    const auto* bytes = reinterpret_cast<const char*>(sound.samples.data());
    const std::size_t total = sound.samples.size() * sizeof(qint16);
    const std::size_t slice =
        std::max<std::size_t>(1, std::size_t(sound.sampleRate * kSliceSeconds)) * sizeof(qint16);
    for (std::size_t start = 0; start < total;) {
        if (superseded(generation)) {
            // Drops the audio still queued at the server, so the old sound stops at once instead
            // of playing out.
            pulse->wait(pa_stream_flush(stream.get(), nullptr, nullptr));
            return;
        }
        const std::size_t room = stream.waitForRoom();
        if (room == 0)
            return failOnContext("pa_stream_write");
        // With enough room, 1,000 samples (2,000 bytes) at 44,100 Hz go out as 882, 882 and 236
        // bytes.
        const std::size_t count = std::min({slice, room, total - start});
        if (pa_stream_write(stream.get(), bytes + start, count, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return failOnContext("pa_stream_write");
        start += count;
    }
    // Writing ends ahead of playback, so closing the stream without draining would cut off the
    // sound's end.
    if (!pulse->wait(pa_stream_drain(stream.get(), nullptr, nullptr)))
        failOnContext("pa_stream_drain");
}

} // namespace korvel
