#pragma once

#include <chrono>
#include <string_view>

// Names of the MPRIS D-Bus interface and the limits the bridge keeps when it speaks it.
namespace korvel::media::mpris {

inline constexpr std::string_view kNamePrefix = "org.mpris.MediaPlayer2.";
// playerctl's proxy re-publishes another player; showing it would show that player twice.
inline constexpr std::string_view kProxyName = "org.mpris.MediaPlayer2.playerctld";
inline constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
inline constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
inline constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// Every call to the bus gives up after this long; a player that never answers cannot stall the bridge.
inline constexpr std::chrono::microseconds kCallTimeout = std::chrono::seconds(2);

// True for the bus names of media players the bridge shows.
bool isPlayerName(std::string_view busName);

} // namespace korvel::media::mpris
