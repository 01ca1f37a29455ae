#include "Rendering/Design/WindowStyle/KorvelSettingsMotion.h"

#include <cmath>
#include <numbers>

namespace korvel::settings_motion {

namespace {
constexpr double settleTolerance = 0.001;

double naturalFrequency(const SpringCurve& curve) { return 2 * std::numbers::pi / curve.response; }

// QEasingCurve takes a plain function, so each spring has its own.
// It ends exactly at 1: the spring is only within the tolerance of its target when it
// settles, and an animation would otherwise stop that far short of its end value.
template <const SpringCurve& curve>
qreal eased(qreal progress)
{
    return progress >= 1 ? 1 : springPosition(curve, progress * settleSeconds(curve));
}
} // namespace

double springPosition(const SpringCurve& curve, double seconds)
{
    if (seconds <= 0)
        return 0;
    const double omega = naturalFrequency(curve);
    const double zeta = curve.dampingFraction;
    const double decay = std::exp(-zeta * omega * seconds);
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
    }
    if (zeta == 1)
        return 1 - decay * (1 + omega * seconds);
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double fast = -zeta * omega - root;
    const double slow = -zeta * omega + root;
    return 1 - (fast * std::exp(slow * seconds) - slow * std::exp(fast * seconds)) / (fast - slow);
}

double settleSeconds(const SpringCurve& curve)
{
    const double omega = naturalFrequency(curve);
    const double zeta = curve.dampingFraction;
    if (zeta < 1) // the envelope of the oscillation
        return std::log(1 / (settleTolerance * std::sqrt(1 - zeta * zeta))) / (zeta * omega);
    // No oscillation: step until the slower exponential is inside the tolerance.
    double seconds = 0;
    while (std::abs(1 - springPosition(curve, seconds)) > settleTolerance)
        seconds += 0.001;
    return seconds;
}

const SpringCurve& curve(Spring spring)
{
    switch (spring) {
    case Spring::selection: return selection;
    case Spring::reorder: return reorder;
    case Spring::control: break;
    }
    return control;
}

QEasingCurve easingCurve(Spring spring)
{
    QEasingCurve result;
    switch (spring) {
    case Spring::selection: result.setCustomType(&eased<selection>); break;
    case Spring::reorder: result.setCustomType(&eased<reorder>); break;
    case Spring::control: result.setCustomType(&eased<control>); break;
    }
    return result;
}

int durationMilliseconds(Spring spring) { return int(std::ceil(settleSeconds(curve(spring)) * 1000)); }

} // namespace korvel::settings_motion

namespace korvel {

using settings_motion::Spring;

QEasingCurve KorvelSettingsMotion::selection() const { return settings_motion::easingCurve(Spring::selection); }
int KorvelSettingsMotion::selectionMilliseconds() const { return settings_motion::durationMilliseconds(Spring::selection); }
QEasingCurve KorvelSettingsMotion::reorder() const { return settings_motion::easingCurve(Spring::reorder); }
int KorvelSettingsMotion::reorderMilliseconds() const { return settings_motion::durationMilliseconds(Spring::reorder); }
QEasingCurve KorvelSettingsMotion::control() const { return settings_motion::easingCurve(Spring::control); }
int KorvelSettingsMotion::controlMilliseconds() const { return settings_motion::durationMilliseconds(Spring::control); }

} // namespace korvel

#include "moc_KorvelSettingsMotion.cpp"
