#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace korvel::media {

struct PlayerReading;

// One snapshot line: the whole now-playing state, replacing the one before.
struct NowPlayingSnapshot {
    std::string title;
    std::string artist;
    std::string album;
    double elapsedTime = 0;    // seconds
    double duration = 0;       // seconds
    double playbackRate = 0;   // 0 unless playing
    double timestampEpoch = 0; // seconds since 1970 at which elapsedTime was measured
    bool playing = false;
    std::string sourceName;
    std::string bundleIdentifier;
    std::string artwork;       // Base64
};

// The number rule of the line: `value`, or `fallback` when there is none; 0 when that is
// negative, infinite or not a number.
double wireNumber(std::optional<double> value, double fallback);

// Makes `snapshot` that of a reading, or of "nothing playing" when `reading` is null. `now`
// stands in for the time Position was read when it was not. The artwork keeps its buffer,
// so a cover no larger than the last one's takes no fresh memory.
void buildSnapshot(const PlayerReading* reading, double now, NowPlayingSnapshot& snapshot);
// The same, in a snapshot of its own.
NowPlayingSnapshot buildSnapshot(const PlayerReading* reading, double now);

// The snapshot as one compact JSON object, without the line feed.
std::string snapshotJson(const NowPlayingSnapshot& snapshot);

// Writes the snapshot's line, the same as snapshotJson's with a line feed, without a copy
// of the artwork, and flushes it; false when the stream took it only in part.
bool writeSnapshotLine(std::FILE* stream, const NowPlayingSnapshot& snapshot);

} // namespace korvel::media
