#pragma once
// Enumerations that are stored and exchanged by a raw string value ("identifyingSpeakers").
// An enumeration takes part by listing its cases once, in declaration order:
//
//   template <>
//   struct RawValues<Chime> {
//       static constexpr std::array cases{RawCase{Chime::glass, "glass"}, RawCase{Chime::bloom, "bloom"}};
//   };
//
// and then has allCases<E>(), rawValue(), rawString() and enumFromRaw<E>().

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace korvel {

template <typename E>
struct RawCase {
    E value;
    const char* raw; // ASCII
};

template <typename E>
struct RawValues;

template <typename E>
concept RawEnum = std::is_enum_v<E> && requires { RawValues<E>::cases; };

namespace detail {
template <RawEnum E>
inline constexpr auto kAllCases = [] {
    constexpr auto& cases = RawValues<E>::cases;
    std::array<E, cases.size()> values{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        values[i] = cases[i].value;
    return values;
}();
} // namespace detail

// Every case in declaration order.
template <RawEnum E>
constexpr const auto& allCases()
{
    return detail::kAllCases<E>;
}

// The raw value of `value`; empty for a value outside the listed cases.
template <RawEnum E>
constexpr const char* rawValue(E value)
{
    for (const auto& c : RawValues<E>::cases)
        if (c.value == value)
            return c.raw;
    return "";
}

template <RawEnum E>
QString rawString(E value)
{
    return QString::fromLatin1(rawValue(value));
}

// The case whose raw value is `raw` exactly (case-sensitive); nullopt for any other text.
template <RawEnum E>
constexpr std::optional<E> enumFromRaw(std::string_view raw)
{
    for (const auto& c : RawValues<E>::cases)
        if (raw == c.raw)
            return c.value;
    return std::nullopt;
}

template <RawEnum E>
constexpr std::optional<E> enumFromRaw(const char* raw)
{
    return enumFromRaw<E>(std::string_view(raw));
}

template <RawEnum E>
std::optional<E> enumFromRaw(const QString& raw)
{
    for (const auto& c : RawValues<E>::cases)
        if (raw == QLatin1String(c.raw))
            return c.value;
    return std::nullopt;
}

} // namespace korvel
