#pragma once
// How this desktop knows the application: its desktop id names the .desktop entry, the
// autostart entry and the application's windows.

namespace korvel {

inline constexpr char kDesktopID[] = "app.korvel.Korvel";

} // namespace korvel
