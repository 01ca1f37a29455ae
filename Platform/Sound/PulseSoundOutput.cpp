#include "Platform/Sound/PulseSoundOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>

KORVEL_DEFINE_LOG(lcSound, "Sound")

namespace korvel {

namespace {

// Written in slices so that a newer sound can cut in between them; the server keeps
// about this much queued ahead of playback.
constexpr pa_usec_t kTargetLatency = 50'000;
constexpr double kSliceSeconds = 0.01;

struct SimpleStream {
    pa_simple* stream = nullptr;
    ~SimpleStream()
    {
        if (stream)
            pa_simple_free(stream);
    }
};

} // namespace

PulseSoundOutput::PulseSoundOutput(QString server) : m_server(std::move(server)) {}

PulseSoundOutput::~PulseSoundOutput()
{
    ++m_generation;
}

void PulseSoundOutput::play(PcmSound sound, double volume)
{
    const double gain = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    for (qint16& sample : sound.samples)
        sample = qint16(std::lround(sample * gain));
    const quint64 generation = ++m_generation;
    m_worker.post([this, sound = std::move(sound), generation] { playNow(sound, generation); });
}

void PulseSoundOutput::playNow(const PcmSound& sound, quint64 generation)
{
    if (superseded(generation) || sound.samples.empty())
        return;
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, sound.sampleRate, 1};
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(kTargetLatency, &sampleFormat));
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);

    const QByteArray server = m_server.toUtf8();
    int error = 0;
    SimpleStream simple;
    simple.stream = pa_simple_new(server.isEmpty() ? nullptr : server.constData(), "Korvel", PA_STREAM_PLAYBACK,
                                  nullptr, "Feedback", &sampleFormat, nullptr, &buffer, &error);
    const auto fail = [&](const char* step) {
        qCWarning(lcSound) << "Couldn't play a sound:" << step << "failed:" << pa_strerror(error);
    };
    if (!simple.stream)
        return fail("connecting to the sound server");

    const std::size_t slice = std::max<std::size_t>(1, std::size_t(sound.sampleRate * kSliceSeconds));
    for (std::size_t start = 0; start < sound.samples.size(); start += slice) {
        if (superseded(generation)) {
            pa_simple_flush(simple.stream, &error);
            return;
        }
        const std::size_t count = std::min(slice, sound.samples.size() - start);
        if (pa_simple_write(simple.stream, sound.samples.data() + start, count * sizeof(qint16), &error) < 0)
            return fail("pa_simple_write");
    }
    if (pa_simple_drain(simple.stream, &error) < 0)
        fail("pa_simple_drain");
}

} // namespace korvel
