#pragma once
// The meeting chimes: three decaying sine partials each, synthesised at 44.1 kHz mono.

#include "Shared/Preferences/PreferenceEnums.h"

#include <QtGlobal>

#include <array>
#include <vector>

namespace korvel {

struct ChimePartial {
    double frequency; // Hz
    double delay;     // seconds after the start of the sound
    double amplitude;
};

struct ChimeRecipe {
    std::array<ChimePartial, 3> partials;
    int length;   // samples
    double decay; // per second
};

constexpr unsigned kChimeSampleRate = 44100;

const ChimeRecipe& chimeRecipe(Chime chime);

// Sample n at t = n / 44100 s is 0.55 × the sum over the partials that have started
// (u = t − delay ≥ 0) of amplitude × e^(−decay·u) × min(u / 8 ms, 1) × sin(2π·f·u),
// clamped to ±1, scaled by 32767 and truncated toward zero.
std::vector<qint16> synthesizeChime(Chime chime);

} // namespace korvel
