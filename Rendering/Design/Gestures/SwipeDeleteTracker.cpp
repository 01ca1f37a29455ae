/*
 * Turns the scroll deltas of one gesture into new reveals for a row. begin() has to come first,
 * since scroll() and end() consume nothing while no gesture is tracked. scroll() sums the deltas
 * until one axis dominates, and end() picks the resting reveal. Momentum ownership outlives end(),
 * so consumesMomentum() can still claim the events that follow.
 */
#include "Rendering/Design/Gestures/SwipeDeleteTracker.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace swipe {

double elasticReveal(double raw)
{
    const double r = std::max(raw, 0.0);
    // A raw reveal of 188 lies 100 past the action and shows as 88 + 100 × 0.16 = 104.
    return r <= actionWidth ? r : actionWidth + (r - actionWidth) * elasticity;
}

double contentOffset(double reveal)
{
    const double p = reveal / actionWidth;
    return reveal + (p <= 0 ? 0 : contentGap * std::min(p, 1.0));
}

double settleTarget(double reveal) { return reveal >= actionWidth * 0.5 ? actionWidth : 0; }

bool actionTakesClicks(double reveal) { return reveal >= actionWidth * 0.5; }

} // namespace swipe

void SwipeDeleteTracker::begin(double reveal, bool inside)
{
    m_ownsMomentum = false;
    m_tracking = inside;
    m_intent = Intent::undecided;
    m_reveal = reveal;
    m_initialReveal = reveal;
    m_movementX = 0;
    m_movementY = 0;
}

SwipeDeleteTracker::Outcome SwipeDeleteTracker::scroll(double dx, double dy)
{
    if (!m_tracking)
        return {};
    m_movementX += dx;
    m_movementY += dy;
    const double x = std::abs(m_movementX);
    const double y = std::abs(m_movementY);
    if (m_intent == Intent::undecided && std::max(x, y) > swipe::decisionDistance) {
        // Near a diagonal neither test passes: 5 by 4 fails because 5 < 4 × 1.3 = 5.2. The intent
        // then stays undecided and later deltas join the same sums.
        if (x > y * swipe::dominance) {
            m_intent = Intent::horizontal;
            m_ownsMomentum = true;
        } else if (y > x * swipe::dominance) {
            m_intent = Intent::vertical;
        }
    }
    if (m_intent != Intent::horizontal)
        return {};
    // Starts from the initial reveal and the whole movement, so elasticity is not applied twice.
    m_reveal = swipe::elasticReveal(m_initialReveal - m_movementX);
    return {true, Report{m_reveal, false}};
}

SwipeDeleteTracker::Outcome SwipeDeleteTracker::end(bool cancelled)
{
    if (!m_tracking)
        return {};
    m_tracking = false;
    if (cancelled)
        m_ownsMomentum = false;
    if (m_intent != Intent::horizontal)
        return {};
    m_reveal = cancelled ? m_initialReveal : swipe::settleTarget(m_reveal);
    return {true, Report{m_reveal, true}};
}

bool SwipeDeleteTracker::consumesMomentum(bool momentumEnds)
{
    if (!m_ownsMomentum)
        return false;
    if (momentumEnds)
        m_ownsMomentum = false;
    return true;
}

} // namespace korvel
