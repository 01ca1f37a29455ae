#pragma once
// Reading times out of libical values: zones named by TZID, floating times and dates.

#include "Core/ReferenceDate.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QTimeZone>

namespace korvel::ical {

// The zone a TZID names: the system's zone data for a name it knows, else the item's own
// VTIMEZONE (writers often put in only the changes around the first occurrence).
icaltimezone* findZone(icalcomponent* root, const char* tzid);
// Gives a value read from `property` the zone its TZID names (UTC values keep UTC).
icaltimetype withZone(icaltimetype value, icalproperty* property, icalcomponent* root);
// The value's date and time as a local time in `zone`.
QDateTime localDateTime(const icaltimetype& value, const QTimeZone& zone);
// Seconds since the reference date; floating times and dates are read in `zone`.
double referenceSeconds(const icaltimetype& value, const QTimeZone& zone);

} // namespace korvel::ical
