#pragma once
// A sound output that plays nothing, for tests that build the application's services.

#include "Platform/Sound/SoundOutput.h"

namespace korvel {

struct SilentSoundOutput final : SoundOutput {
    void play(PcmSound, double) override {}
};

} // namespace korvel
