#pragma once
// Buffers and files for the capture tests: synthetic source buffers stamped from a sample
// counter, and track files read back through libsndfile.

#include "Meetings/Capture/MeetingAudioRing.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/HostClock/HostClock.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <vector>

namespace korvel::test {

inline constexpr HostTime kOrigin = 1'000'000'000; // an arbitrary recording start

// Host time of a moment `seconds` after the origin.
inline HostTime at(double seconds) { return kOrigin + hostTimeForSeconds(seconds); }

// Feeds a mono ring one buffer of `samples` stamped at `hostTime`.
inline void feedMono(MeetingAudioRing& ring, const std::vector<float>& samples, HostTime hostTime)
{
    const MeetingAudioBuffer buffer{1, std::uint32_t(samples.size() * sizeof(float)), samples.data()};
    ring.consume(MeetingAudioBufferList(&buffer, 1), hostTime);
}

inline std::vector<float> constant(int count, float value) { return std::vector<float>(size_t(count), value); }

// Sample i holds `first + i` / 100000, so every sample tells where it came from.
inline std::vector<float> ramp(int count, int first = 0)
{
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] = float(first + i) / 100000.0f;
    return samples;
}

// Frames of a track that hold `level` (within float rounding).
inline long long framesAt(const std::vector<float>& samples, float level)
{
    long long count = 0;
    for (float sample : samples)
        count += std::abs(sample - level) < 1e-5f ? 1 : 0;
    return count;
}

struct TrackContents {
    double sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

inline TrackContents readTrack(const QString& path)
{
    int status = 0;
    auto reader = AudioFileReader::open(path, status);
    if (!reader)
        return {};
    TrackContents contents{reader->settings().sampleRate, reader->settings().channels, {}};
    contents.samples.resize(size_t(reader->frameCount() * contents.channels));
    reader->read(contents.samples.data(), reader->frameCount());
    return contents;
}

inline void writeTrack(const QString& path, double sampleRate, const std::vector<float>& samples)
{
    int status = 0;
    auto writer = AudioFileWriter::create(path, cafFloatSettings(sampleRate), status);
    if (writer) {
        writer->write(samples.data(), std::int64_t(samples.size()));
        writer->close();
    }
}

} // namespace korvel::test
