#pragma once
// The small string-valued enumerations of the preferences. Each is stored in JSON as
// its raw value; `allCases` lists the cases in their fixed order.

#include <QString>

#include <array>
#include <optional>

namespace korvel {

// How a module may peek out beside the rail.
enum class PeekPolicy { off, brief, persistent };
// Rail events that may produce haptic feedback.
enum class HapticAction { reveal, stretchThreshold, pin, unpin };
// The synthesised meeting chimes.
enum class Chime { glass, bloom, wood };
// Colour or monochrome module glyphs.
enum class IconStyle { color, monochrome };
// The rail and panel background.
enum class KorvelSurfaceStyle { black, glass };

template <typename E>
struct EnumCases;
template <>
struct EnumCases<PeekPolicy> {
    static constexpr std::array all{PeekPolicy::off, PeekPolicy::brief, PeekPolicy::persistent};
};
template <>
struct EnumCases<HapticAction> {
    static constexpr std::array all{HapticAction::reveal, HapticAction::stretchThreshold, HapticAction::pin,
                                    HapticAction::unpin};
};
template <>
struct EnumCases<Chime> {
    static constexpr std::array all{Chime::glass, Chime::bloom, Chime::wood};
};
template <>
struct EnumCases<IconStyle> {
    static constexpr std::array all{IconStyle::color, IconStyle::monochrome};
};
template <>
struct EnumCases<KorvelSurfaceStyle> {
    static constexpr std::array all{KorvelSurfaceStyle::black, KorvelSurfaceStyle::glass};
};

template <typename E>
constexpr const auto& allCases()
{
    return EnumCases<E>::all;
}

const char* rawValue(PeekPolicy value);
const char* rawValue(HapticAction value);
const char* rawValue(Chime value);
const char* rawValue(IconStyle value);
const char* rawValue(KorvelSurfaceStyle value);

// The case whose raw value is `raw`; nullopt for any other text.
template <typename E>
std::optional<E> enumFromRaw(const std::string& raw)
{
    for (E value : allCases<E>()) {
        if (raw == rawValue(value))
            return value;
    }
    return std::nullopt;
}

// Localised titles as the settings show them (icon styles have none).
QString title(PeekPolicy value);
QString title(HapticAction value);
QString title(Chime value);
QString title(KorvelSurfaceStyle value);

} // namespace korvel
