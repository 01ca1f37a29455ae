#pragma once
// An under-damped spring solved in closed form, one exact step per frame.

namespace korvel {

struct DockSpring {
    double value = 0;
    double target = 0;
    double velocity = 0;     // units per second
    double response = 0;     // period of the undamped oscillation, seconds
    double damping = 0;      // damping ratio, below 1
    double tolerance = 0;    // settle tolerance in the spring's unit

    static DockSpring at(double start, double response, double damping, double tolerance)
    {
        return {start, start, 0, response, damping, tolerance};
    }

    bool isSettled() const;
    void snap(double x);
    // Moves the spring along the exact solution of the damped oscillator over dt seconds,
    // then snaps it onto its target once settled.
    void step(double dt);
};

} // namespace korvel
