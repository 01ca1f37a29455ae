#pragma once
// The platform backends of the running application, chosen once where it is put together;
// everything below receives the interfaces from here and never picks a backend itself.

#include <memory>

namespace korvel {

class HapticPerformer;
class KorvelFeedback;
class SoundOutput;

class PlatformServices {
public:
    PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics);
    ~PlatformServices();

    // This computer's backends: sound through PulseAudio, no haptic device.
    static std::unique_ptr<PlatformServices> forThisComputer();

    SoundOutput& sound() const { return *m_sound; }
    HapticPerformer& haptics() const { return *m_haptics; }
    // Chimes and haptics of the rail, played through the backends above.
    KorvelFeedback& feedback() const { return *m_feedback; }

private:
    std::unique_ptr<SoundOutput> m_sound;
    std::unique_ptr<HapticPerformer> m_haptics;
    std::unique_ptr<KorvelFeedback> m_feedback;
};

} // namespace korvel
