/*
 * Computes chimes as 16-bit samples instead of loading sound files. chimeRecipe() supplies the
 * partials, length and decay, and synthesizeChime() adds the partials up sample by sample.
 */
#include "Shared/Feedback/ChimeSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

const ChimeRecipe& chimeRecipe(Chime chime)
{
    // Static, so the returned references stay valid after the call.
    static const ChimeRecipe glass{{{{880, 0, 0.55}, {1320, 0.09, 0.24}, {1760, 0, 0.09}}}, 52920, 4.8};
    static const ChimeRecipe bloom{{{{523.25, 0, 0.4}, {659.25, 0.12, 0.32}, {783.99, 0.24, 0.25}}}, 52920, 4.8};
    static const ChimeRecipe wood{{{{440, 0, 0.65}, {1130, 0, 0.2}, {1760, 0, 0.08}}}, 19845, 15};
    switch (chime) {
    case Chime::glass: return glass;
    case Chime::bloom: return bloom;
    case Chime::wood: return wood;
    }
    return glass;
}

std::vector<qint16> synthesizeChime(Chime chime)
{
    constexpr double attackSeconds = 0.008;
    const ChimeRecipe& recipe = chimeRecipe(chime);
    std::vector<qint16> samples;
    samples.reserve(std::size_t(recipe.length));
    for (int n = 0; n < recipe.length; ++n) {
        const double t = double(n) / kChimeSampleRate;
        double sum = 0;
        for (const ChimePartial& partial : recipe.partials) {
            if (t < partial.delay)
                continue;
            // Time since this partial began; its sine and its attack both start from zero, so a
            // delayed partial enters without a jump.
            const double u = t - partial.delay;
            sum += partial.amplitude * std::exp(-recipe.decay * u) * std::min(u / attackSeconds, 1.0)
                   * std::sin(2 * std::numbers::pi * partial.frequency * u);
        }
        // Scaled, then clamped so the conversion cannot overflow: a sum of 0.5 becomes 0.275 and
        // is stored as 9010.
        samples.push_back(qint16(std::clamp(sum * 0.55, -1.0, 1.0) * 32767));
    }
    return samples;
}

} // namespace korvel
