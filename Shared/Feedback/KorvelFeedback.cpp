/*
 * Turns a chime choice into samples for the sound output and maps each haptic action to one of two
 * patterns. Silencing stops chimes only; haptics depend on the preferences alone.
 */
#include "Shared/Feedback/KorvelFeedback.h"

#include "Platform/Sound/SoundOutput.h"
#include "Shared/Feedback/ChimeSynthesis.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <algorithm>
#include <cmath>

namespace korvel {

void KorvelFeedback::play(Chime chime, double volume)
{
    if (m_silenced)
        return;
    // NaN compares false with both bounds, so std::clamp would pass it through unchanged.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    m_sound.play(PcmSound{kChimeSampleRate, synthesizeChime(chime)}, clamped);
}

void KorvelFeedback::haptic(HapticAction action, const KorvelPreferences& preferences)
{
    if (!preferences.values().haptics.contains(action))
        return;
    m_haptics.perform(action == HapticAction::stretchThreshold ? HapticPerformer::Pattern::levelChange
                                                               : HapticPerformer::Pattern::alignment);
}

} // namespace korvel
