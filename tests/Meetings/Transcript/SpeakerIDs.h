#pragma once
// Speaker IDs the transcript and notes tests assign lines to.

#include <QString>

#include <optional>

namespace korvel::test {

inline const std::optional<QString> s1 = u"speaker-1"_qs;
inline const std::optional<QString> s2 = u"speaker-2"_qs;
inline const std::optional<QString> you = u"you"_qs;

} // namespace korvel::test
