/*
 * Reads typed answers out of a player's raw property dictionaries, giving an empty result where a
 * property is missing or has another type.
 */
#include "MediaBridge/PlayerReading.h"

#include "MediaBridge/Mpris.h"

namespace korvel::media {

const BusDict& PlayerReading::metadata() const
{
    // Static, so the returned reference outlives the call.
    static const BusDict empty;
    if (const BusValue* value = busFind(player, "Metadata")) {
        if (const auto* dict = std::get_if<std::shared_ptr<const BusDict>>(&value->value); dict && *dict)
            return **dict;
    }
    return empty;
}

bool PlayerReading::playing() const
{
    const BusValue* status = busFind(player, "PlaybackStatus");
    return status && busString(*status) == "Playing";
}

std::optional<double> PlayerReading::positionMicroseconds() const
{
    // A separately read position wins outright; if it is not numeric, the property below is not
    // consulted.
    if (position)
        return busNumber(*position);
    if (const BusValue* value = busFind(player, "Position"))
        return busNumber(*value);
    return std::nullopt;
}

std::optional<std::string> PlayerReading::trackId() const
{
    const BusValue* value = busFind(metadata(), "mpris:trackid");
    // Only a D-Bus object path, type 'o', counts; an id sent as a plain string is refused.
    if (!value || value->type != 'o')
        return std::nullopt;
    auto path = busString(*value);
    if (!path || *path == mpris::kNoTrack)
        return std::nullopt;
    return path;
}

} // namespace korvel::media
