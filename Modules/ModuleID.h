#pragma once
// The catalogue ids of the rail's modules; also their keys in the preferences, the activity
// model and the rail state.

#include <QLatin1String>

namespace korvel::ModuleID {

inline constexpr QLatin1String calendar("calendar");
inline constexpr QLatin1String recorder("recorder");
inline constexpr QLatin1String media("media");
inline constexpr QLatin1String files("files");
inline constexpr QLatin1String clipboard("clipboard");
inline constexpr QLatin1String calculator("calculator");
inline constexpr QLatin1String reminders("reminders");
inline constexpr QLatin1String notes("notes");

} // namespace korvel::ModuleID
