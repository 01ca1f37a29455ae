#include "App/PlatformServices.h"

#include "App/Feedback/KorvelFeedback.h"
#include "Platform/HapticPerformer.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "Platform/WindowBlur/KWinBackgroundBlur.h"

namespace korvel {

PlatformServices::PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics,
                                   std::unique_ptr<BackgroundBlur> blur)
    : m_sound(std::move(sound)), m_haptics(std::move(haptics)),
      m_blur(blur ? std::move(blur) : std::make_unique<NoBackgroundBlur>()),
      m_feedback(std::make_unique<KorvelFeedback>(*m_sound, *m_haptics))
{
}

PlatformServices::~PlatformServices() = default;

std::unique_ptr<PlatformServices> PlatformServices::forThisComputer()
{
    return std::make_unique<PlatformServices>(std::make_unique<PulseSoundOutput>(),
                                              std::make_unique<NoHapticPerformer>(),
                                              std::make_unique<KWinBackgroundBlur>());
}

} // namespace korvel
