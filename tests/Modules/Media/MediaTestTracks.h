#pragma once
// Snapshots and captures shared by the media store and view tests.

#include "Modules/Media/MediaSnapshot.h"
#include "Modules/Media/MediaSpectrumCapture.h"

#include <QString>

namespace korvel::test {

// A 200 s track playing at normal speed, 30 s in as of `now` (Unix seconds).
inline MediaSnapshot playingTrack(const QString& title, const QString& artist, const QString& source, double now)
{
    MediaSnapshot s;
    s.title = title;
    s.artist = artist;
    s.sourceName = source;
    s.playing = true;
    s.elapsedTime = 30;
    s.duration = 200;
    s.playbackRate = 1;
    s.timestampEpoch = now;
    return s;
}

// A capture that stops at once; `start` is the test's own.
class StoppingCapture : public MediaSpectrumCapture {
public:
    void setOnFrame(FrameCallback) override {}
    void stop(std::function<void()> stopped) override
    {
        if (stopped)
            stopped();
    }
};

} // namespace korvel::test
