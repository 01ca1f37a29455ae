/*
 * Turns a spring's response and damping ratio into per-step parameters, dividing by the response,
 * which must not be 0; {0.3, 0.7} gives about 7.02 and 0.47.
 */
#include "Rendering/Design/Tokens/MotionCurve.h"

#include <numbers>

namespace korvel {

namespace {
// SpringAnimation's fixed integration step, in seconds.
constexpr double quickSpringStep = 0.016;
}

double quickSpringStiffness(const SpringCurve& curve)
{
    const double omega = 2 * std::numbers::pi / curve.response;
    return omega * omega * quickSpringStep;
}

double quickSpringDamping(const SpringCurve& curve)
{
    return 4 * std::numbers::pi * curve.dampingFraction / curve.response * quickSpringStep;
}

} // namespace korvel
