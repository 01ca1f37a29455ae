#pragma once
// A sound output that keeps the last sound played and every volume it was played at.

#include "Platform/Sound/SoundOutput.h"

#include <vector>

namespace korvel {

class RecordingSound final : public SoundOutput {
public:
    void play(PcmSound sound, double volume) override
    {
        lastSound = std::move(sound);
        volumes.push_back(volume);
    }
    PcmSound lastSound;
    std::vector<double> volumes;
};

} // namespace korvel
