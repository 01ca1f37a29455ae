#pragma once
// The layering tests' failure messages: one indented line per item.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

inline std::string lines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += "\n  " + item;
    return text;
}

inline std::string describe(const std::vector<Violation>& violations)
{
    std::string text;
    for (const Violation& violation : violations)
        text += "\n  " + violation.message;
    return text;
}

} // namespace korvel::layering
