#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"

#include "Platform/PulseAudio/PulseConnection.h"
#include "Platform/PulseAudio/PulseRecordClock.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace korvel {

namespace {

using Kind = AudioSystemFailure::Kind;

struct ServerNames {
    QString defaultSink;
    QString defaultSource;
};

ServerNames serverNames(const PulseContext& pulse)
{
    struct Query {
        const PulseContext* pulse;
        ServerNames names;
    } query{&pulse, {}};
    PulseContext::Lock lock(pulse);
    const auto done = [](pa_context*, const pa_server_info* info, void* data) {
        auto* query = static_cast<Query*>(data);
        if (info) {
            query->names.defaultSink = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
            query->names.defaultSource = QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
        }
        query->pulse->signal();
    };
    if (!pulse.wait(pa_context_get_server_info(pulse.context(), done, &query)))
        throw pulse.failure();
    return query.names;
}

struct DeviceInfo {
    bool found = false;
    QString monitor;
    AudioCaptureFormat format;
};

// Asks for the device `name` through `get` (pa_context_get_source_info_by_name or the sink's),
// reading what it needs with `read`. A missing device ends the operation with an error,
// which is "not found" here.
template <typename Info, typename Get, typename Read>
DeviceInfo deviceInfo(const PulseContext& pulse, const QString& name, Get get, Read read)
{
    struct Query {
        const PulseContext* pulse;
        Read read;
        DeviceInfo info;
    } query{&pulse, read, {}};
    const QByteArray utf8 = name.toUtf8();
    PulseContext::Lock lock(pulse);
    const auto done = [](pa_context*, const Info* info, int, void* data) {
        auto* query = static_cast<Query*>(data);
        if (info) {
            query->info.found = true;
            query->read(*info, query->info);
        }
        query->pulse->signal();
    };
    pulse.wait(get(pulse.context(), utf8.constData(), done, &query));
    if (!query.info.found && !pulse.isReady())
        throw pulse.failure();
    return query.info;
}

DeviceInfo sourceInfo(const PulseContext& pulse, const QString& name)
{
    return deviceInfo<pa_source_info>(pulse, name, pa_context_get_source_info_by_name,
                                      [](const pa_source_info& info, DeviceInfo& device) {
                                          device.format = {double(info.sample_spec.rate), int(info.sample_spec.channels)};
                                      });
}

DeviceInfo sinkInfo(const PulseContext& pulse, const QString& name)
{
    return deviceInfo<pa_sink_info>(pulse, name, pa_context_get_sink_info_by_name,
                                    [](const pa_sink_info& info, DeviceInfo& device) {
                                        device.monitor =
                                            QString::fromUtf8(info.monitor_source_name ? info.monitor_source_name : "");
                                    });
}

struct DeviceWatch final : AudioDeviceWatch {
    std::unique_ptr<PulseConnection::Subscription> subscription;
};

AudioSystemFailure missing()
{
    return AudioSystemFailure(Kind::missing, PA_ERR_NOENTITY, QString::fromUtf8(pa_strerror(PA_ERR_NOENTITY)));
}

class PulseRecordStream final : public AudioCaptureStream {
    static constexpr std::uint32_t kMaxReceiveFrames = 1u << 20;
    static constexpr double kFirstReportWaitSeconds = 0.5;
    // A timing report without a shared clock is stamped half its round trip after it was sent.
    static constexpr pa_usec_t kUnsharedClockTransport = 50 * PA_USEC_PER_MSEC;

public:
    PulseRecordStream(std::shared_ptr<PulseContext> pulse, const QString& device, const AudioCaptureFormat& format,
                      AudioCaptureReceiver& receiver, std::function<void(AudioStreamEvent)> events,
                      std::chrono::milliseconds fragment)
        : m_pulse(std::move(pulse)), m_format(format), m_receiver(receiver), m_events(std::move(events)),
          m_clock(format.sampleRate)
    {
        if (!(format.sampleRate > 0) || format.sampleRate > PA_RATE_MAX || format.channels < 1
            || format.channels > int(PA_CHANNELS_MAX) || fragment.count() <= 0)
            throw PulseContext::failureFor(PA_ERR_INVALID);
        m_spec = {PA_SAMPLE_FLOAT32NE, std::uint32_t(format.sampleRate), std::uint8_t(format.channels)};
        m_frameBytes = pa_frame_size(&m_spec);
        pa_channel_map map;
        pa_channel_map_init_extend(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);

        PulseContext::Lock lock(*m_pulse);
        m_stream = pa_stream_new(m_pulse->context(), "Meeting recording", &m_spec, &map);
        if (!m_stream)
            throw m_pulse->failure();
        pa_stream_set_state_callback(m_stream, &PulseRecordStream::stateChanged, this);
        pa_stream_set_read_callback(m_stream, &PulseRecordStream::readable, this);
        pa_stream_set_moved_callback(m_stream, &PulseRecordStream::moved, this);
        pa_stream_set_suspended_callback(m_stream, &PulseRecordStream::suspended, this);
        pa_stream_set_overflow_callback(m_stream, &PulseRecordStream::overflowed, this);
        pa_stream_set_latency_update_callback(m_stream, &PulseRecordStream::timingUpdated, this);

        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(-1);
        buffer.prebuf = std::uint32_t(-1);
        buffer.minreq = std::uint32_t(-1);
        buffer.fragsize = std::uint32_t(pa_usec_to_bytes(pa_usec_t(fragment.count()) * PA_USEC_PER_MSEC, &m_spec));
        const QByteArray name = device.toUtf8();
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
        int error = 0;
        if (pa_stream_connect_record(m_stream, name.constData(), &buffer, flags) < 0)
            error = pa_context_errno(m_pulse->context());
        else
            error = m_pulse->waitUntilReady(m_stream);
        if (error != 0) {
            release();
            throw PulseContext::failureFor(error, error == PA_ERR_NOENTITY ? Kind::missing : Kind::failed);
        }
        m_running = true;
    }

    ~PulseRecordStream() override
    {
        PulseContext::Lock lock(*m_pulse);
        release();
    }

    AudioCaptureFormat format() const override { return m_format; }

private:
    // With the lock held.
    void release()
    {
        m_running = false;
        PulseContext::releaseStream(m_stream);
    }

    static void stateChanged(pa_stream* stream, void* data)
    {
        auto* self = static_cast<PulseRecordStream*>(data);
        if (self->m_running && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            self->m_events(AudioStreamEvent::failed);
        self->m_pulse->signal();
    }

    // Runs on the loop's thread: hands every whole fragment on in place, then drops it. A
    // hole is frames the server skipped: they count, so what follows keeps its time.
    static void readable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<PulseRecordStream*>(data);
        if (self->awaitingFirstReport(stream))
            return;
        while (true) {
            const size_t queued = pa_stream_readable_size(stream);
            if (queued == 0 || queued == size_t(-1))
                return;
            const void* bytes = nullptr;
            size_t size = 0;
            if (pa_stream_peek(stream, &bytes, &size) < 0 || size == 0)
                return;
            const auto frames = std::int64_t(size / self->m_frameBytes);
            if (!bytes) {
                self->m_read += frames;
                self->m_receiver.discontinuity();
            } else if (frames > 0) {
                self->handOn(stream, static_cast<const float*>(bytes), frames, queued / self->m_frameBytes);
            }
            pa_stream_drop(stream);
        }
    }

    // The first fragment waits in the stream for the server's first report (asked for once),
    // or for kFirstReportWaitSeconds when none comes: the report bounds when those frames were
    // captured, however late they reached this process, and sets the standing a gap is judged
    // against.
    bool awaitingFirstReport(pa_stream* stream)
    {
        if (m_clock.anchored() || m_reportedBeforeAnchor)
            return false;
        const HostTime now = hostTimeNow();
        if (m_awaitingSince == 0) {
            m_awaitingSince = now;
            askForTiming(stream);
        }
        return now - m_awaitingSince < hostTimeForSeconds(kFirstReportWaitSeconds);
    }

    // Stamps frames from the stream's count. The first fragment ties the count to the host
    // clock: its first frame is the oldest of the `queued` frames waiting in the stream, so it
    // was captured that long before now. (The server's latency figures are left out of that
    // tie: early in a stream they can be off by half a second.) A fragment split by a gap the
    // server reported goes out in two, with the discontinuity between them; passing the gap
    // asks for the reports that tell whether the server dropped more after it.
    void handOn(pa_stream* stream, const float* samples, std::int64_t frames, size_t queued)
    {
        const HostTime now = hostTimeNow();
        if (!m_clock.anchored()) {
            const HostTime age = hostTimeForSeconds(double(queued) / m_format.sampleRate);
            m_clock.anchor(m_read, age < now ? now - age : 1);
        }
        while (frames > 0) {
            if (m_clock.passGap(m_read)) {
                m_receiver.discontinuity();
                askForTiming(stream);
            }
            const std::int64_t count =
                std::min({frames, m_clock.framesBeforeGap(m_read), std::int64_t(kMaxReceiveFrames)});
            m_receiver.receive(samples, std::uint32_t(count), std::min(m_clock.timeOf(m_read), now));
            samples += count * m_format.channels;
            m_read += count;
            frames -= count;
        }
        // Audio this late was held while the loop stood still: the server is asked at once how
        // far it wrote, so that audio it dropped meanwhile is found where it went missing.
        const bool late = now > m_clock.timeOf(m_read) + hostTimeForSeconds(PulseRecordClock::kLossSeconds);
        if (late && !m_askedWhileLate)
            askForTiming(stream);
        m_askedWhileLate = late;
    }

    static void askForTiming(pa_stream* stream)
    {
        if (pa_operation* operation = pa_stream_update_timing_info(stream, nullptr, nullptr))
            pa_operation_unref(operation);
    }

    // On the loop's thread: the server's count of written frames at a time it stamped itself
    // (or, without a shared clock, one that came back at once) ties the count to the host
    // clock. The last frame written was captured the source's latency before that time, or,
    // from a monitor, sounds the sink's latency after it.
    static void timingUpdated(pa_stream* stream, void* data)
    {
        auto* self = static_cast<PulseRecordStream*>(data);
        const pa_timing_info* timing = pa_stream_get_timing_info(stream);
        if (!timing || timing->write_index_corrupt || timing->write_index <= 0)
            return;
        if (!timing->synchronized_clocks && timing->transport_usec > kUnsharedClockTransport)
            return;
        timeval wall{};
        pa_gettimeofday(&wall);
        if (pa_timeval_cmp(&timing->timestamp, &wall) > 0)
            return;
        const HostTime age = hostTimeForSeconds(double(pa_timeval_diff(&wall, &timing->timestamp)) / double(PA_USEC_PER_SEC));
        const HostTime back = age + hostTimeForSeconds(double(timing->source_usec) / double(PA_USEC_PER_SEC));
        const HostTime now = hostTimeNow();
        if (back >= now)
            return;
        const std::int64_t written = timing->write_index / std::int64_t(self->m_frameBytes);
        self->m_clock.report(written, now - back, hostTimeForSeconds(double(timing->sink_usec) / double(PA_USEC_PER_SEC)));
        if (self->m_clock.judgingAfterGap())
            askForTiming(stream); // the next of the reports that tell the rest of a loss
        if (!self->m_clock.anchored()) {
            self->m_clock.bound(written, now - age);
            self->m_reportedBeforeAnchor = true;
            readable(stream, 0, self);
        }
    }

    static void moved(pa_stream*, void* data) { static_cast<PulseRecordStream*>(data)->m_events(AudioStreamEvent::moved); }

    static void suspended(pa_stream* stream, void* data)
    {
        if (pa_stream_is_suspended(stream) == 1)
            static_cast<PulseRecordStream*>(data)->m_events(AudioStreamEvent::suspended);
    }

    static void overflowed(pa_stream*, void* data) { static_cast<PulseRecordStream*>(data)->m_receiver.discontinuity(); }

    std::shared_ptr<PulseContext> m_pulse;
    AudioCaptureFormat m_format;
    AudioCaptureReceiver& m_receiver;
    std::function<void(AudioStreamEvent)> m_events;
    pa_sample_spec m_spec{};
    size_t m_frameBytes = 4;
    pa_stream* m_stream = nullptr;
    bool m_running = false; // guarded by the loop's lock
    // On the loop's thread:
    PulseRecordClock m_clock;
    std::int64_t m_read = 0;      // frames read so far, holes included
    bool m_askedWhileLate = false; // the server's count was asked for since audio came late
    HostTime m_awaitingSince = 0;  // when the first fragment began to wait for the first report
    bool m_reportedBeforeAnchor = false;
};

} // namespace

PulseAudioCaptureSystem::PulseAudioCaptureSystem(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{
}

PulseAudioCaptureSystem::PulseAudioCaptureSystem(QString server)
    : PulseAudioCaptureSystem(std::make_shared<PulseConnection>(std::move(server)))
{
}

PulseAudioCaptureSystem::~PulseAudioCaptureSystem() = default;

QString PulseAudioCaptureSystem::defaultInput()
{
    const auto pulse = m_connection->context();
    const QString name = serverNames(*pulse).defaultSource;
    if (name.isEmpty() || !sourceInfo(*pulse, name).found)
        throw missing();
    return name;
}

QString PulseAudioCaptureSystem::outputMonitor()
{
    const auto pulse = m_connection->context();
    const QString sink = serverNames(*pulse).defaultSink;
    if (sink.isEmpty())
        throw missing();
    const DeviceInfo info = sinkInfo(*pulse, sink);
    if (!info.found || info.monitor.isEmpty())
        throw missing();
    return info.monitor;
}

AudioCaptureFormat PulseAudioCaptureSystem::deviceFormat(const QString& device)
{
    const DeviceInfo info = sourceInfo(*m_connection->context(), device);
    if (!info.found)
        throw missing();
    return info.format;
}

std::unique_ptr<AudioCaptureStream> PulseAudioCaptureSystem::record(const QString& device,
                                                                    const AudioCaptureFormat& format,
                                                                    AudioCaptureReceiver& receiver,
                                                                    std::function<void(AudioStreamEvent)> events,
                                                                    std::chrono::milliseconds fragment)
{
    return std::make_unique<PulseRecordStream>(m_connection->context(), device, format, receiver, std::move(events),
                                               fragment);
}

std::unique_ptr<AudioDeviceWatch> PulseAudioCaptureSystem::watchDevices(std::function<void(AudioDeviceEvent)> events)
{
    auto watch = std::make_unique<DeviceWatch>();
    watch->subscription = m_connection->subscribe(
        PA_SUBSCRIPTION_MASK_SERVER, [events = std::move(events)](int type, std::uint32_t) {
            if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE)
                return;
            events(AudioDeviceEvent::defaultInputChanged);
            events(AudioDeviceEvent::defaultOutputChanged);
        });
    return watch;
}

} // namespace korvel
