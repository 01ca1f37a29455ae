#pragma once
// Length and sample rate of a recorded track file, read from its header.

#include <QString>

#include <optional>

namespace korvel {

struct TrackFileLength {
    qint64 frames = 0;
    double sampleRate = 0;
};

// nullopt when the file does not open as an audio file.
std::optional<TrackFileLength> readTrackFileLength(const QString& path);

} // namespace korvel
