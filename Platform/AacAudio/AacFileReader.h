#pragma once
// Reads an audio file through FFmpeg as mono 32-bit float samples at the file's own rate,
// with seeking. Files cut off before their end read up to the last complete fragment.

#include "Platform/AacAudio/VoiceAudio.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

namespace korvel {

class AacFileReader final : public AudioSamples {
public:
    // Opens the file. Throws KorvelError with the decoder's reason.
    explicit AacFileReader(const QString& path);
    ~AacFileReader();
    AacFileReader(const AacFileReader&) = delete;
    AacFileReader& operator=(const AacFileReader&) = delete;

    int sampleRate() const override;
    // Seconds of audio, from the lengths of the file's packets.
    double duration() const { return m_duration; }

    // Decodes up to `capacity` samples into `samples` (channels mixed to one). Returns the
    // number written; 0 at the end. Undecodable packets are skipped.
    std::size_t read(float* samples, std::size_t capacity) override;
    // Moves to `seconds` (clamped to 0 ... duration()).
    void seek(double seconds);

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;
    double m_duration = 0;
};

// The length in seconds: the container's own when containerAudioDuration() has it, else
// audioPacketDuration(); 0 when the file cannot be read.
double audioFileDuration(const QString& path);

// The length in seconds from the file's packets; 0 when the file cannot be read.
double audioPacketDuration(const QString& path);

// The length in seconds the container states, read from its header without walking the
// packets; only for an MPEG-4 file whose writer completed it (a fragmented file ends with
// its fragment index). nullopt for any other file, such as one cut off by a crash.
std::optional<double> containerAudioDuration(const QString& path);

} // namespace korvel
