#pragma once
// The decisions of one swipe-to-delete row over a touchpad scroll gesture: whether the
// gesture is a horizontal swipe the row consumes or a vertical scroll it passes on, how far
// the row is revealed while dragging, and where it settles when the gesture ends.

#include <optional>

namespace korvel {

namespace swipe {
// Width of the revealed "Delete" action, where an open row settles.
inline constexpr double actionWidth = 88;
// Movement, in points along either axis, before a direction is decided.
inline constexpr double decisionDistance = 4;
// One axis must exceed the other by this factor to decide.
inline constexpr double dominance = 1.3;
// Fraction of the movement beyond the action's width that still reveals.
inline constexpr double elasticity = 0.16;
// Extra slide of the content at full reveal, leaving a gap before the action.
inline constexpr double contentGap = 4;

// The reveal shown for a raw reveal: linear up to the action's width, elastic beyond.
double elasticReveal(double raw);
// How far the content slides left for a reveal: the reveal plus up to the gap.
double contentOffset(double reveal);
// Where a released swipe settles: open at or beyond half the action's width, else closed.
double settleTarget(double reveal);
// The action takes clicks only from half revealed on.
bool actionTakesClicks(double reveal);
} // namespace swipe

class SwipeDeleteTracker {
public:
    enum class Intent { undecided, horizontal, vertical };
    // A new reveal for the row; `ended` settles it with animation.
    struct Report {
        double reveal = 0;
        bool ended = false;
        bool operator==(const Report&) const = default;
    };
    struct Outcome {
        bool consumed = false;
        std::optional<Report> report;
    };

    // A gesture begins over the row (`inside`) or elsewhere, from the row's current reveal.
    void begin(double reveal, bool inside);
    // Scroll deltas of the gesture in points (negative x moves the content left).
    Outcome scroll(double dx, double dy);
    // The gesture ends, or is cancelled and returns to where it began.
    Outcome end(bool cancelled);
    // A momentum event after a gesture; consumed only after this row's horizontal swipe.
    bool consumesMomentum(bool momentumEnds);
    // The row's reveal changed from outside (settled, closed by another row).
    void setReveal(double reveal) { m_reveal = reveal; }

    Intent intent() const { return m_intent; }
    bool isTracking() const { return m_tracking; }
    double reveal() const { return m_reveal; }

private:
    double m_reveal = 0;
    double m_initialReveal = 0;
    double m_movementX = 0;
    double m_movementY = 0;
    Intent m_intent = Intent::undecided;
    bool m_tracking = false;
    bool m_ownsMomentum = false;
};

} // namespace korvel
