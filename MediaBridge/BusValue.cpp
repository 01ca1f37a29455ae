/*
 * Typed lookups on BusValue that give nothing, rather than a converted value, when the kind does
 * not fit.
 */
#include "MediaBridge/BusValue.h"

namespace korvel::media {

std::optional<double> busNumber(const BusValue& value)
{
    if (const auto* signedValue = std::get_if<std::int64_t>(&value.value))
        return static_cast<double>(*signedValue);
    // Integers beyond 2^53 may be rounded here.
    if (const auto* unsignedValue = std::get_if<std::uint64_t>(&value.value))
        return static_cast<double>(*unsignedValue);
    if (const auto* doubleValue = std::get_if<double>(&value.value))
        return *doubleValue;
    return std::nullopt;
}

std::optional<std::string> busString(const BusValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value.value))
        return *text;
    return std::nullopt;
}

// The pointer refers into `dict` and is valid only while that entry exists.
const BusValue* busFind(const BusDict& dict, std::string_view key)
{
    const auto found = dict.find(key);
    return found == dict.end() ? nullptr : &found->second;
}

} // namespace korvel::media
