/*
 * Opens the track through AudioFileReader and copies out its frame count and sample rate; a failed
 * open's status is dropped.
 */
#include "Meetings/Repository/TrackFileLength.h"

#include "Platform/AudioFile/AudioFile.h"

namespace korvel {

std::optional<TrackFileLength> readTrackFileLength(const QString& path)
{
    int status = 0;
    const auto reader = AudioFileReader::open(path, status);
    if (!reader)
        return std::nullopt;
    return TrackFileLength{qint64(reader->frameCount()), reader->settings().sampleRate};
}

} // namespace korvel
