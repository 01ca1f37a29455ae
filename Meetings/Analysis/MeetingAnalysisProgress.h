#pragma once
// How far an analysis or a model installation has come.

#include <optional>

namespace korvel {

struct MeetingAnalysisProgress {
    enum class Phase { downloadingSpeakers, downloadingSpeech, transcribing, detectingSpeakers, summarizing };

    Phase phase = Phase::transcribing;
    std::optional<double> fraction; // 0 to 1; absent when the phase has no measure

    bool operator==(const MeetingAnalysisProgress&) const = default;
};

} // namespace korvel
