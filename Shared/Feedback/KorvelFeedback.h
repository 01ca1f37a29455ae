#pragma once
// The rail's feedback: synthesised chimes (the meeting sound and its preview) and
// haptics for rail events, gated by the user's choice of actions.

#include "Platform/HapticPerformer.h"
#include "Shared/Preferences/PreferenceEnums.h"

namespace korvel {

class KorvelPreferences;
class SoundOutput;

class KorvelFeedback {
public:
    KorvelFeedback(SoundOutput& sound, HapticPerformer& haptics) : m_sound(sound), m_haptics(haptics) {}

    // Plays the chime at `volume` clamped into 0 to 1 (not a number counts as 0),
    // cutting off any chime still sounding. Returns at once. Whether the meeting sound
    // is wanted at all is the caller's decision.
    void play(Chime chime, double volume);
    // While a meeting records, the system track records everything this computer plays, so
    // the meeting store silences the chimes for as long as the recording runs.
    void setSilenced(bool silenced) { m_silenced = silenced; }
    bool silenced() const { return m_silenced; }
    // Performs the action's haptic when the preferences have it switched on.
    void haptic(HapticAction action, const KorvelPreferences& preferences);

private:
    SoundOutput& m_sound;
    HapticPerformer& m_haptics;
    bool m_silenced = false;
};

} // namespace korvel
