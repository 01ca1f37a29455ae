#pragma once

#include "MediaBridge/BusValue.h"

#include <optional>

struct sd_bus_message;

namespace korvel::media {

// Reads one variant at the message's read position into a value; kinds the bridge does not
// read are skipped and give an empty value. Returns false when the message is malformed.
bool readBusVariant(sd_bus_message* message, BusValue& value);
// Reads one a{sv} at the message's read position.
bool readBusDict(sd_bus_message* message, BusDict& dict);

} // namespace korvel::media
