/*
 * Advances a spring from its current value and velocity. The solution is written around the
 * distance to the target, so the target may change between steps without a jump in either.
 */
#include "Rendering/Presentation/DockSpring.h"

#include <cmath>
#include <numbers>

namespace korvel {

bool DockSpring::isSettled() const
{
    // Speed is checked too, since a swinging spring crosses its target while still moving.
    return std::abs(value - target) < tolerance && std::abs(velocity) < 8 * tolerance;
}

void DockSpring::snap(double x)
{
    value = target = x;
    velocity = 0;
}

void DockSpring::step(double dt)
{
    const double omega = 2 * std::numbers::pi / response;
    const double lambda = damping * omega;
    // Damping of 1 would make this 0, and b divides by it.
    const double omegaD = omega * std::sqrt(1 - damping * damping);
    const double x0 = value - target;
    const double b = (velocity + lambda * x0) / omegaD;
    const double e = std::exp(-lambda * dt);
    const double c = std::cos(omegaD * dt);
    const double s = std::sin(omegaD * dt);
    value = target + e * (x0 * c + b * s);
    velocity = e * (c * (omegaD * b - lambda * x0) - s * (omegaD * x0 + lambda * b));
    if (isSettled()) {
        value = target;
        velocity = 0;
    }
}

} // namespace korvel
