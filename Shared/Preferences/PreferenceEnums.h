#pragma once
// The small string-valued enumerations of the preferences. Each is stored in JSON as
// its raw value; `allCases` lists the cases in their fixed order.

#include "Core/RawEnum.h"

#include <QString>

#include <array>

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

template <>
struct RawValues<PeekPolicy> {
    static constexpr std::array cases{RawCase{PeekPolicy::off, "off"}, RawCase{PeekPolicy::brief, "brief"},
                                      RawCase{PeekPolicy::persistent, "persistent"}};
};
template <>
struct RawValues<HapticAction> {
    static constexpr std::array cases{RawCase{HapticAction::reveal, "reveal"},
                                      RawCase{HapticAction::stretchThreshold, "stretchThreshold"},
                                      RawCase{HapticAction::pin, "pin"}, RawCase{HapticAction::unpin, "unpin"}};
};
template <>
struct RawValues<Chime> {
    static constexpr std::array cases{RawCase{Chime::glass, "glass"}, RawCase{Chime::bloom, "bloom"},
                                      RawCase{Chime::wood, "wood"}};
};
template <>
struct RawValues<IconStyle> {
    static constexpr std::array cases{RawCase{IconStyle::color, "color"}, RawCase{IconStyle::monochrome, "monochrome"}};
};
template <>
struct RawValues<KorvelSurfaceStyle> {
    static constexpr std::array cases{RawCase{KorvelSurfaceStyle::black, "black"},
                                      RawCase{KorvelSurfaceStyle::glass, "glass"}};
};

// Localised titles as the settings show them (icon styles have none).
QString title(PeekPolicy value);
QString title(HapticAction value);
QString title(Chime value);
QString title(KorvelSurfaceStyle value);

} // namespace korvel
