/*
 * Records what the default sink plays through a stream on its monitor. A tap takes the
 * connection's current context when made and keeps it for life; start() connects the stream and
 * blocks until it is ready, after which the loop's thread passes fragments straight to the
 * receiver. stop() cuts the callbacks under the loop's lock, while the stream object itself is
 * released by the destructor. PulseAudio errors leave as SystemAudioTapFailure, marked with the
 * step that failed.
 */
#include "Platform/PulseAudio/PulseSystemAudioTap.h"

#include "Platform/PulseAudio/PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace korvel {

namespace {

using Step = SystemAudioTapFailure::Step;

// The server's name for the monitor of whatever sink is the default.
constexpr char kDefaultMonitor[] = "@DEFAULT_MONITOR@";

SystemAudioTapFailure failureFor(Step step, int error)
{
    // A failure without a recorded error must not carry the code for success.
    if (error == PA_OK)
        error = PA_ERR_UNKNOWN;
    const AudioSystemFailure failure = PulseContext::failureFor(error);
    return SystemAudioTapFailure(step, error, failure.kind(), failure.detail());
}

class PulseSystemAudioTap final : public SystemAudioTap {
public:
    PulseSystemAudioTap(PulseConnection& connection, const QString& name) : m_name(name.toUtf8())
    {
        try {
            m_pulse = connection.context();
        } catch (const AudioSystemFailure& failure) {
            throw failureFor(Step::createTap, failure.status());
        }
    }

    ~PulseSystemAudioTap() override
    {
        stop();
        // Taken anew, since stop() has released it. It ends with this body, before m_pulse is
        // dropped, which may destroy the loop.
        PulseContext::Lock lock(*m_pulse);
        if (m_stream)
            pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    SystemAudioFormat format() override
    {
        // The stream converts whatever the monitor carries; asking for the monitor's
        // description tells whether there is an output to listen to.
        struct Query {
            const PulseContext* pulse;
            bool found = false;
        } query{m_pulse.get()};
        PulseContext::Lock lock(*m_pulse);
        const auto done = [](pa_context*, const pa_source_info* info, int, void* data) {
            auto* query = static_cast<Query*>(data);
            // `info` is null in the call that ends the list or reports an error, so an unknown
            // source leaves `found` false.
            if (info)
                query->found = true;
            query->pulse->signal();
        };
        // `query` lives on this stack; that works because wait() returns only once the operation
        // has finished or been cancelled. Its result is not used: an operation also counts as done
        // when the server answered with an error.
        m_pulse->wait(pa_context_get_source_info_by_name(m_pulse->context(), kDefaultMonitor, done, &query));
        if (!query.found)
            throw failureFor(Step::readFormat, m_pulse->isReady() ? PA_ERR_NOENTITY : pa_context_errno(m_pulse->context()));
        // The format start() requests, not the monitor's own; the two must change together.
        return {PulseSystemAudioTapProvider::kSampleRate, PulseSystemAudioTapProvider::kChannels, 32, true, true};
    }

    // Keeps only a pointer to `receiver`, which must live until stop() returns.
    void start(SystemAudioTapReceiver& receiver) override
    {
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, std::uint32_t(PulseSystemAudioTapProvider::kSampleRate),
                                  std::uint8_t(PulseSystemAudioTapProvider::kChannels)};
        pa_channel_map map;
        pa_channel_map_init_stereo(&map);

        PulseContext::Lock lock(*m_pulse);
        m_stream = pa_stream_new(m_pulse->context(), m_name.constData(), &sampleFormat, &map);
        if (!m_stream)
            throw failureFor(Step::createDevice, pa_context_errno(m_pulse->context()));

        // Set before connecting: waitUntilReady() releases the lock while it sleeps, so fragments
        // may arrive before start() returns.
        m_receiver = &receiver;
        pa_stream_set_state_callback(m_stream, &PulseSystemAudioTap::stateChanged, this);
        pa_stream_set_read_callback(m_stream, &PulseSystemAudioTap::readable, this);

        pa_buffer_attr buffer;
        // -1 leaves a value to the server; of these fields only maxlength and fragsize matter to a
        // recording.
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(-1);
        buffer.prebuf = std::uint32_t(-1);
        buffer.minreq = std::uint32_t(-1);
        // 2,048 frames of 8 bytes (two 4-byte floats) make 16,384 bytes, about 43 ms at 48 kHz.
        // PA_STREAM_ADJUST_LATENCY has the server fit the source's latency to this.
        buffer.fragsize = std::uint32_t(PulseSystemAudioTapProvider::kFragmentFrames * pa_frame_size(&sampleFormat));
        int error = PA_OK;
        if (pa_stream_connect_record(m_stream, kDefaultMonitor, &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
            error = pa_context_errno(m_pulse->context());
        else
            error = m_pulse->waitUntilReady(m_stream);
        if (error != PA_OK) {
            // Callbacks and receiver are let go before the throw; the stream waits for the
            // destructor.
            detach();
            throw failureFor(Step::start, error);
        }
    }

    // Getting the lock waits out a callback in progress, so the receiver is not called once this
    // returns. Not for use inside consume(), which runs on the loop's thread.
    void stop() noexcept override
    {
        PulseContext::Lock lock(*m_pulse);
        detach();
    }

private:
    // With the lock held: no callback runs after this, since callbacks run under the lock.
    void detach()
    {
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
            pa_stream_disconnect(m_stream);
        m_receiver = nullptr;
    }

    static void stateChanged(pa_stream*, void* self) { static_cast<PulseSystemAudioTap*>(self)->m_pulse->signal(); }

    // On the loop's thread: hands every fragment on in place; a hole is dropped unread.
    static void readable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<PulseSystemAudioTap*>(data);
        // Empties the queue in one go. An error reads as the largest size_t, which enters the loop
        // and ends at the failing peek.
        while (pa_stream_readable_size(stream) > 0) {
            const void* bytes = nullptr;
            size_t size = 0;
            // Size 0 means nothing is queued, and then there is nothing to drop.
            if (pa_stream_peek(stream, &bytes, &size) < 0 || size == 0)
                return;
            if (bytes && self->m_receiver) {
                // Points into the library's memory, valid only until the drop below; a receiver
                // that needs the samples later must copy them.
                const SystemAudioBuffer buffer{bytes, size, PulseSystemAudioTapProvider::kChannels};
                self->m_receiver->consume(std::span(&buffer, 1));
            }
            // Holes are dropped too, or the next peek would return the same one again.
            pa_stream_drop(stream);
        }
    }

    QByteArray m_name;
    std::shared_ptr<PulseContext> m_pulse; // the connection's context when the tap was made
    pa_stream* m_stream = nullptr;                // guarded by the loop's lock
    SystemAudioTapReceiver* m_receiver = nullptr; // guarded by the loop's lock
};

} // namespace

PulseSystemAudioTapProvider::PulseSystemAudioTapProvider(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{
}

PulseSystemAudioTapProvider::PulseSystemAudioTapProvider(QString server)
    : PulseSystemAudioTapProvider(std::make_shared<PulseConnection>(std::move(server)))
{
}

PulseSystemAudioTapProvider::~PulseSystemAudioTapProvider() = default;

// Asks the connection for its context each time, so a tap made after a break gets a new one while
// older taps stay on theirs. Throws when no server answers.
std::unique_ptr<SystemAudioTap> PulseSystemAudioTapProvider::createTap(const QString& name)
{
    return std::make_unique<PulseSystemAudioTap>(*m_connection, name);
}

} // namespace korvel
