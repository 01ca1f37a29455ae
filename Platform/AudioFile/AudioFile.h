#pragma once
// Reading and writing audio files as 32-bit float frames. Statuses are 0 for success,
// a negative errno for a failing system call, or a positive code of the file library.
// Backed by libsndfile.

#include <QString>

#include <cstdint>
#include <memory>

namespace korvel {

// What a file holds: its container and sample encoding (an opaque code of the backend),
// its rate and its channels.
struct AudioFileSettings {
    int format = 0;
    double sampleRate = 0;
    int channels = 0;
};

// What a status means, as the system or the file library words it ("No such file or
// directory", "Format not recognised.").
QString audioFileErrorDescription(int status);

// The meeting track format: a CAF file of mono 32-bit little-endian float linear PCM.
AudioFileSettings cafFloatSettings(double sampleRate, int channels = 1);

class AudioFileWriter {
public:
    // Creates a new file that only its owner may read; fails (with -EEXIST) when one of that
    // name already exists, and leaves no half-made file behind. `status` receives the failure.
    static std::unique_ptr<AudioFileWriter> create(const QString& path, const AudioFileSettings& settings, int& status);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Appends interleaved frames.
    int write(const float* frames, std::int64_t frameCount);
    // Finishes the header and closes the file; later calls return 0.
    int close();

private:
    struct Handle;
    explicit AudioFileWriter(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

class AudioFileReader {
public:
    static std::unique_ptr<AudioFileReader> open(const QString& path, int& status);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    const AudioFileSettings& settings() const { return m_settings; }
    std::int64_t frameCount() const { return m_frameCount; }

    // Reads up to `frameCount` interleaved frames; returns the number read (0 at the end)
    // or -1 on a read error.
    std::int64_t read(float* frames, std::int64_t frameCount);
    // Moves the read position to frame `frame` (clamped to the file); false on failure.
    bool seek(std::int64_t frame);

private:
    struct Handle;
    AudioFileReader(std::unique_ptr<Handle> handle, AudioFileSettings settings, std::int64_t frameCount);
    std::unique_ptr<Handle> m_handle;
    AudioFileSettings m_settings;
    std::int64_t m_frameCount;
};

} // namespace korvel
