#pragma once
// The animation curves of the design system, and their translation into the parameters of
// Qt Quick's SpringAnimation, which integrates in fixed 16 ms steps.

namespace korvel {

// A spring given as the period of its undamped oscillation and its damping ratio.
struct SpringCurve {
    double response = 0;
    double dampingFraction = 0;
};

namespace motion {
// Button presses, hover glows and row settling.
inline constexpr SpringCurve settle{0.3, 0.7};
// The same changes under reduced motion: linear over this many seconds.
inline constexpr double reducedSettleSeconds = 0.1;
// The countdown ring turning into a calendar page and back.
inline constexpr SpringCurve calendarPhase{0.48, 0.79};
// The countdown ring's progress, linear.
inline constexpr double calendarProgressSeconds = 0.8;
// A digit of the rolling counter.
inline constexpr SpringCurve digitRoll{0.42, 0.84};
// A panel changing screens (the agenda opening a detail or a day, the notes library and editor).
inline constexpr SpringCurve screenChange{0.52, 0.66};
// The same change under reduced motion: an ease-out over this many seconds.
inline constexpr double reducedScreenChangeSeconds = 0.12;
} // namespace motion

// SpringAnimation's `spring` and `damping` for the curve: per 16 ms step it adds
// (spring × distance − damping × velocity) to the velocity, so both are the continuous
// stiffness (2π / response)² and damping 4π ζ / response scaled by the step.
double quickSpringStiffness(const SpringCurve& curve);
double quickSpringDamping(const SpringCurve& curve);

} // namespace korvel
