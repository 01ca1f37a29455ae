#pragma once
// Test fixture: a track as a recording cut off by the end of the process leaves it.

#include <QString>

namespace korvel::test {

// A child process writes `frames` frames of a mono float CAF file at `rate` straight
// through libsndfile, which updates the header only at close, and ends without closing
// it. Returns false when the child could not write them.
bool writeUnfinishedCafTrack(const QString& path, int frames, int rate);

} // namespace korvel::test
