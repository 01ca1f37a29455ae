/*
 * Turns requests for chimes and haptics into calls on a sound output and a haptic performer, once
 * the silenced flag or the user's preferences let them through.
 */
#include "App/Feedback/KorvelFeedback.h"

#include "App/Feedback/ChimeSynthesis.h"
#include "App/Preferences/KorvelPreferences.h"
#include "Platform/Sound/PulseSoundOutput.h"

#include <algorithm>
#include <cmath>

namespace korvel {

KorvelFeedback& KorvelFeedback::shared()
{
    // The feedback refers to the two statics before it. Function statics are destroyed in reverse
    // order of construction, so it goes first.
    static PulseSoundOutput sound;
    static NoHapticPerformer haptics;
    static KorvelFeedback feedback(sound, haptics);
    return feedback;
}

void KorvelFeedback::play(Chime chime, double volume)
{
    if (m_silenced)
        return;
    // NaN is handled apart because std::clamp would return it unchanged. A volume of 1.4 becomes
    // 1.0 and -0.2 becomes 0.0.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    m_sound.play(PcmSound{kChimeSampleRate, synthesizeChime(chime)}, clamped);
}

void KorvelFeedback::haptic(HapticAction action, const KorvelPreferences& preferences)
{
    if (!preferences.values().haptics.contains(action))
        return;
    // The stretch threshold is felt as a level change; any other action falls to alignment.
    m_haptics.perform(action == HapticAction::stretchThreshold ? HapticPerformer::Pattern::levelChange
                                                               : HapticPerformer::Pattern::alignment);
}

} // namespace korvel
