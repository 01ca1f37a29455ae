#pragma once

#include "MediaBridge/BusValue.h"

#include <optional>
#include <string>

namespace korvel::media {

// What one refresh read of the player that is now playing.
struct PlayerReading {
    std::string busName;
    BusDict root;                     // properties of org.mpris.MediaPlayer2
    BusDict player;                   // properties of org.mpris.MediaPlayer2.Player
    std::optional<BusValue> position; // the Position read on its own, when it answered
    double positionReadAt = 0;        // seconds since 1970 when that Position was read

    // The track's metadata; empty when the player sent none or not as a dictionary.
    const BusDict& metadata() const;
    // True when PlaybackStatus is "Playing".
    bool playing() const;
    // Microseconds into the track, when the player gave a number.
    std::optional<double> positionMicroseconds() const;
    // The track's object path for SetPosition; none for a missing, mistyped or "NoTrack" id.
    std::optional<std::string> trackId() const;
};

} // namespace korvel::media
