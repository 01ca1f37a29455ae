#pragma once
// The standard order of build versions. A version is read as runs of digits and runs of
// letters; any other character only separates runs. Runs are compared pairwise: digit runs as
// numbers of any length, letter runs by code points, and a digit run orders after a letter run
// ("1.2" after "1.a"). When one version runs out, the longer one orders after it if its next
// run is digits ("1.2.1" after "1.2") and before it if letters ("1.2b" before "1.2").

#include <QString>

#include <compare>

namespace korvel {

std::strong_ordering compareVersions(const QString& left, const QString& right);

} // namespace korvel
