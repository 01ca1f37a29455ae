#include "Meetings/Repository/TrackFileLength.h"

#include <QFile>

#include <sndfile.h>

namespace korvel {

std::optional<TrackFileLength> readTrackFileLength(const QString& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    sf_close(file);
    return TrackFileLength{qint64(info.frames), double(info.samplerate)};
}

} // namespace korvel
