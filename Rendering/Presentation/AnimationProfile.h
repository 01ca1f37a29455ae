#pragma once
// Frame-callback statistics written when the process runs with "--profile-animation".

#include <QByteArray>

#include <optional>
#include <vector>

namespace korvel {

inline constexpr char profileAnimationArgument[] = "--profile-animation";

// True when the command-line arguments hold exactly "--profile-animation".
bool animationProfilingRequested();

class AnimationProfile {
public:
    // Records the interval since the previous callback; `moving` marks a callback taken
    // while something visibly moved.
    void record(double now, bool moving);
    // The statistics lines for the intervals recorded so far, empty when there are none.
    QByteArray report(int screenRate, double requestedRate) const;
    // Forgets the intervals, keeping their storage.
    void reset();

private:
    std::optional<double> m_lastCallback;
    std::vector<double> m_callbackIntervals;
    std::vector<double> m_movingIntervals;
};

} // namespace korvel
