#pragma once
// A track whose recording never finished (the process ended while it was written)
// holds its samples but a CAF header that counts none of them.

#include <QString>

namespace korvel {

// Sets the data chunk's size of an unfinished CAF track of linear PCM to the whole frames
// the file holds, so the track reads to its end. Leaves every other file, and a finished
// track, untouched. True when the header was changed.
bool finishUnfinishedTrackFile(const QString& path);

} // namespace korvel
