/*
 * Turns libical times into seconds since the reference date. withZone attaches the zone that
 * findZone looks up for the property's TZID; referenceSeconds then lets libical convert values
 * that have a zone or are in UTC, and sends floating times and dates through localDateTime in the
 * caller's zone.
 */
#include "Platform/Calendar/IcalTimes.h"

namespace korvel::ical {

icaltimezone* findZone(icalcomponent* root, const char* tzid)
{
    if (!tzid || !*tzid)
        return nullptr;
    if (icaltimezone* known = icaltimezone_get_builtin_timezone(tzid))
        return known;
    if (root && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return icalcomponent_get_timezone(root, tzid);
    return nullptr;
}

icaltimetype withZone(icaltimetype value, icalproperty* property, icalcomponent* root)
{
    if (icaltime_is_null_time(value) || value.is_date || icaltime_is_utc(value))
        return value;
    // A missing or unknown TZID leaves the zone null, so referenceSeconds reads the value as
    // floating.
    value.zone = nullptr;
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
        value.zone = findZone(root, icalparameter_get_tzid(tzid));
    return value;
}

QDateTime localDateTime(const icaltimetype& value, const QTimeZone& zone)
{
    const QDate date(value.year, value.month, value.day);
    const QTime time = value.is_date ? QTime(0, 0) : QTime(value.hour, value.minute, value.second);
    return QDateTime(date, time, zone);
}

double referenceSeconds(const icaltimetype& value, const QTimeZone& zone)
{
    // Dates skip this branch even with a zone set, so an all-day event starts at midnight in the
    // caller's zone.
    if (!value.is_date && (icaltime_is_utc(value) || value.zone))
        return double(icaltime_as_timet_with_zone(value, value.zone)) - ReferenceDate::kUnixOffset;
    return double(localDateTime(value, zone).toSecsSinceEpoch()) - ReferenceDate::kUnixOffset;
}

} // namespace korvel::ical
