#pragma once
// Writes mono 32-bit float samples as AAC into a fragmented MPEG-4 audio file (".m4a").
// A fragment reaches the disk about every second of audio, so a file cut off by a crash
// still holds everything up to its last fragment and plays. Backed by FFmpeg.

#include <QString>

#include <cstddef>
#include <memory>

namespace korvel {

class AacFileWriter {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kBitRate = 128000;

    // Creates (or replaces) the file at `path`. Throws KorvelError with the encoder's reason.
    explicit AacFileWriter(const QString& path);
    // Finishes the file when finish() was not called; errors are dropped.
    ~AacFileWriter();
    AacFileWriter(const AacFileWriter&) = delete;
    AacFileWriter& operator=(const AacFileWriter&) = delete;

    // Encodes `count` samples at kSampleRate. Throws KorvelError (a full disk, a closed file).
    void write(const float* samples, std::size_t count);
    // Encodes what is buffered and completes the file. Throws KorvelError; later calls do
    // nothing.
    void finish();

    // Samples handed to write() so far.
    std::size_t samplesWritten() const { return m_samplesWritten; }

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;
    std::size_t m_samplesWritten = 0;
};

} // namespace korvel
