/*
 * Plays float samples, pulled from a source, on the server's default sink. open() connects a
 * corked stream and returns once it is ready; setActive() then uncorks and corks it. The server's
 * requests reach writable() on the loop's thread, which has the source render straight into the
 * stream's buffer. The source is held by reference, so it must outlive the stream. Connection
 * failures are turned into AudioPlaybackFailure, the one kind of failure thrown on purpose here.
 */
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"

#include "Platform/PulseAudio/PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace korvel {

namespace {

AudioPlaybackFailure playbackFailure(int error)
{
    return AudioPlaybackFailure(QString::fromUtf8(pa_strerror(error)));
}

class PulsePlaybackStream final : public AudioPlaybackStream {
public:
    PulsePlaybackStream(std::shared_ptr<PulseContext> pulse, double rate, int channels, AudioPlaybackSource& source)
        : m_pulse(std::move(pulse)), m_source(source)
    {
        // Written as !(rate > 0) so that NaN is refused too. The bounds must hold before the casts
        // below: 257 channels would otherwise become 1 in eight bits.
        if (!(rate > 0) || rate > PA_RATE_MAX || channels < 1 || channels > int(PA_CHANNELS_MAX))
            throw playbackFailure(PA_ERR_INVALID);
        m_spec = {PA_SAMPLE_FLOAT32NE, std::uint32_t(rate), std::uint8_t(channels)};
        m_frameBytes = pa_frame_size(&m_spec);
        pa_channel_map map;
        // Channel counts without a standard layout get auxiliary positions here, where the plain
        // automatic map would fail.
        pa_channel_map_init_extend(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);

        PulseContext::Lock lock(*m_pulse);
        m_stream = pa_stream_new(m_pulse->context(), "Meeting playback", &m_spec, &map);
        if (!m_stream)
            throw playbackFailure(pa_context_errno(m_pulse->context()));
        // Set before connecting, so that no state change is missed while waitUntilReady() waits.
        // The source can therefore be asked for samples before the constructor returns.
        pa_stream_set_state_callback(m_stream, &PulsePlaybackStream::stateChanged, this);
        pa_stream_set_write_callback(m_stream, &PulsePlaybackStream::writable, this);
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        // At 48000 Hz in stereo, 50 ms are 2400 frames of 8 bytes, so 19200 bytes. The fields set
        // to -1 are left to the server.
        buffer.tlength = std::uint32_t(
            pa_usec_to_bytes(PulseAudioPlaybackOutput::kTargetLatencyMilliseconds * PA_USEC_PER_MSEC, &m_spec));
        buffer.prebuf = std::uint32_t(-1);
        buffer.minreq = std::uint32_t(-1);
        buffer.fragsize = std::uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        int error = 0;
        if (pa_stream_connect_playback(m_stream, nullptr, &buffer, flags, nullptr, nullptr) < 0)
            error = pa_context_errno(m_pulse->context());
        else
            error = m_pulse->waitUntilReady(m_stream);
        // A constructor that throws gets no destructor call, so the stream is released here, with
        // the lock still held.
        if (error != 0) {
            release();
            throw playbackFailure(error);
        }
    }

    ~PulsePlaybackStream() override
    {
        // Taking the lock waits for a callback in progress to end, so the stream is not released
        // under writable().
        PulseContext::Lock lock(*m_pulse);
        release();
    }

    void setActive(bool active) override
    {
        PulseContext::Lock lock(*m_pulse);
        // m_active starts false to match the corked start, so setActive(false) on a new stream
        // does nothing, and a repeated call does not flush again.
        if (!m_stream || m_active == active)
            return;
        m_active = active;
        if (!active) {
            // Drop what is queued so a pause is heard at once.
            if (pa_operation* flush = pa_stream_flush(m_stream, nullptr, nullptr))
                pa_operation_unref(flush);
        }
        // The last argument pair is empty because nobody waits for the result; dropping the
        // reference does not cancel the request.
        if (pa_operation* cork = pa_stream_cork(m_stream, active ? 0 : 1, nullptr, nullptr))
            pa_operation_unref(cork);
    }

private:
    void release() { PulseContext::releaseStream(m_stream); }

    static void stateChanged(pa_stream*, void* data) { static_cast<PulsePlaybackStream*>(data)->m_pulse->signal(); }

    // The buffer offered can be smaller than the request, hence the loop. Only whole frames are
    // written: of 20 bytes wanted with 8-byte frames, two frames go out and the remaining 4 bytes
    // end the loop.
    static void writable(pa_stream* stream, size_t bytes, void* data)
    {
        auto* self = static_cast<PulsePlaybackStream*>(data);
        while (bytes >= self->m_frameBytes) {
            void* buffer = nullptr;
            size_t size = bytes;
            if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer)
                return;
            const size_t frames = size / self->m_frameBytes;
            // Without this exit `bytes` would not shrink and the loop would not end. A write that
            // was begun has to be cancelled when nothing is written.
            if (frames == 0) {
                pa_stream_cancel_write(stream);
                return;
            }
            // All these frames are queued whatever render() leaves in them, so it has to fill the
            // whole stretch.
            self->m_source.render(static_cast<float*>(buffer), frames);
            if (pa_stream_write(stream, buffer, frames * self->m_frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            bytes -= frames * self->m_frameBytes;
        }
    }

    std::shared_ptr<PulseContext> m_pulse;
    AudioPlaybackSource& m_source;
    pa_sample_spec m_spec{};
    size_t m_frameBytes = 4;
    pa_stream* m_stream = nullptr;
    bool m_active = false; // guarded by the loop's lock
};

} // namespace

PulseAudioPlaybackOutput::PulseAudioPlaybackOutput(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{
}

PulseAudioPlaybackOutput::PulseAudioPlaybackOutput(QString server)
    : PulseAudioPlaybackOutput(std::make_shared<PulseConnection>(std::move(server)))
{
}

PulseAudioPlaybackOutput::~PulseAudioPlaybackOutput() = default;

std::shared_ptr<PulseContext> PulseAudioPlaybackOutput::context()
{
    try {
        return m_connection->context();
    } catch (const AudioSystemFailure& failure) {
        throw playbackFailure(failure.status());
    }
}

double PulseAudioPlaybackOutput::outputRate()
{
    const auto pulse = context();
    struct Query {
        const PulseContext* pulse;
        double rate = 0;
    } query{pulse.get()};
    PulseContext::Lock lock(*pulse);
    const auto done = [](pa_context*, const pa_sink_info* info, int, void* data) {
        auto* query = static_cast<Query*>(data);
        if (info)
            query->rate = double(info->sample_spec.rate);
        query->pulse->signal();
    };
    // The result of the wait is not looked at: the rate stays 0 unless a sink was reported, and
    // that alone decides. The closing call without a sink leaves a rate already read untouched.
    pulse->wait(pa_context_get_sink_info_by_name(pulse->context(), "@DEFAULT_SINK@", done, &query));
    if (!(query.rate > 0))
        throw playbackFailure(PA_ERR_NOENTITY);
    return query.rate;
}

std::unique_ptr<AudioPlaybackStream> PulseAudioPlaybackOutput::open(double rate, int channels,
                                                                   AudioPlaybackSource& source)
{
    // The stream shares the context and so keeps it alive even after the connection has moved on
    // to a new one.
    return std::make_unique<PulsePlaybackStream>(context(), rate, channels, source);
}

} // namespace korvel
