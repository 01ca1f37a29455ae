/*
 * Rounds first, then bounds the result to the range of int, so 2.1 gives 2 or 3.
 */
#include "App/Rail/Activity/WholeSeconds.h"

#include <cmath>
#include <limits>

namespace korvel {

namespace {

int clamped(double whole)
{
    constexpr int largest = std::numeric_limits<int>::max();
    if (!std::isfinite(whole) || whole <= 0)
        return 0;
    // Checked before the cast, since converting an out-of-range double to int is undefined.
    if (whole >= static_cast<double>(largest))
        return largest;
    return static_cast<int>(whole);
}

} // namespace

int wholeSeconds(double seconds)
{
    return clamped(std::trunc(seconds));
}

int wholeSecondsRoundedUp(double seconds)
{
    return clamped(std::ceil(seconds));
}

} // namespace korvel
