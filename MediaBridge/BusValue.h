#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvel::media {

struct BusValue;
using BusDict = std::map<std::string, BusValue, std::less<>>;

// One property value as it arrived over D-Bus, reduced to the kinds the bridge reads.
struct BusValue {
    // The D-Bus type letter: 'b', a number letter (y n q i u x t d), 's', 'o', 'g';
    // 'a' for a string list, 'e' for a string-keyed dictionary, 0 for anything else.
    char type = 0;
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string,
                 std::vector<std::string>, std::shared_ptr<const BusDict>>
        value;
};

// The value as a double when it is a D-Bus number of any width and sign; booleans are not numbers.
std::optional<double> busNumber(const BusValue& value);
// The text when the value is a string or an object path.
std::optional<std::string> busString(const BusValue& value);
// The value of `key`, when present.
const BusValue* busFind(const BusDict& dict, std::string_view key);

} // namespace korvel::media
