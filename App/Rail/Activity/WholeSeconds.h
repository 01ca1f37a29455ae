#pragma once
// Whole seconds from a time in seconds that may come from another process: a value that is
// not a number, infinite or negative counts as 0, and one beyond the range of int as its largest.

namespace korvel {

// Truncated towards zero.
int wholeSeconds(double seconds);
// Rounded up.
int wholeSecondsRoundedUp(double seconds);

} // namespace korvel
