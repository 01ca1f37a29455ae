#pragma once
// The live lines of both tracks in time order: short consecutive results of one track merge
// into one line, each track keeps at most one volatile line, and at most 200 final lines stay.

#include "Meetings/LiveTranscript/MeetingLiveLine.h"

#include <map>
#include <vector>

namespace korvel {

class MeetingLiveTranscriptBuffer {
public:
    static constexpr int kMaximumFinalLines = 200;
    static constexpr double kMergeGap = 1.5;         // seconds
    static constexpr int kMaximumMergedLength = 319; // grapheme clusters, without the joining space

    // Places one speech result; results that cannot be placed change nothing.
    void apply(MeetingAudioTrack track, const QString& text, double start, double end, bool isFinal);
    // The final lines with each track's volatile line at its place in time.
    std::vector<MeetingLiveLine> lines() const;

private:
    void applyFinal(MeetingAudioTrack track, const QString& text, double start, double end);

    std::vector<MeetingLiveLine> m_finals;
    std::map<MeetingAudioTrack, MeetingLiveLine> m_volatile;
    int m_nextID = 0;
};

} // namespace korvel
