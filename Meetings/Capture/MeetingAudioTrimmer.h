#pragma once
// Cuts recorded track files down to a duration in place, keeping their start. The track
// file is never opened for writing: a hidden temporary file beside it (".<name>-trim-<UUID>.caf")
// receives the kept frames, is checked, and then replaces the track atomically and durably
// (Core/DurableRename.h), so every failure leaves the track intact. Blocks on file I/O; run
// it off the main thread.

#include <QString>

namespace korvel {

class MeetingAudioTrimmer {
public:
    MeetingAudioTrimmer() = delete;

    static constexpr int kChunkFrames = 32768;

    enum class Outcome {
        trimmed,   // the file now holds exactly the requested number of frames
        unchanged, // the file was already no longer than requested; nothing was written
        failed,    // the file cannot be cut; it is still in place, unchanged
    };

    // Cuts one track to `duration` seconds. A duration that rounds to less than one frame fails.
    static Outcome trim(const QString& url, double duration);

    // What happened to one track of a meeting cut.
    enum class TrackCut {
        unchanged, // no file, or the file ends at or before the cutoff
        trimmed,   // the file now ends at the cutoff
        emptied,   // the track begins at or after the cutoff: its file was removed, clear its name
    };

    struct TrackFile {
        QString url;       // empty when the meeting has no file for the track
        double offset = 0; // recording time at which the track begins
    };

    struct MeetingCut {
        bool failed = false; // nothing was changed on disk; keep the record as it was
        TrackCut microphone = TrackCut::unchanged;
        TrackCut system = TrackCut::unchanged;
        friend bool operator==(const MeetingCut&, const MeetingCut&) = default;
    };

    // Cuts both tracks of a meeting at `cutoff` seconds of recording time, all or nothing:
    // both cut files are written and checked before either track is replaced, and a failed
    // replacement puts the originals back. On success the caller sets the meeting's
    // duration to the cutoff and clears the file name of an emptied track.
    static MeetingCut trimTracks(const TrackFile& microphone, const TrackFile& system, double cutoff);
};

} // namespace korvel
