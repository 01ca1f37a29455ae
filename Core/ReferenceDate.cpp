/*
 * Converts ReferenceDate to and from QDateTime, by way of Unix seconds, and to and from a JSON
 * number.
 */
#include "Core/ReferenceDate.h"

#include <cmath>

namespace korvel {

ReferenceDate ReferenceDate::fromDateTime(const QDateTime& dateTime)
{
    return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime ReferenceDate::toDateTime() const
{
    // Rounds to the nearest millisecond instead of cutting off: 1.9996 s becomes 2000 ms, not
    // 1999.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixSeconds() * 1000.0)), Qt::UTC);
}

Json toJson(ReferenceDate date) { return Json(date.seconds); }

ReferenceDate referenceDateFromJson(const Json& value, const char* key)
{
    // NaN and infinity are refused along with values that are not numbers.
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw JsonDecodeError(key, "expected a date as seconds since 2001-01-01");
    return {value.get<double>()};
}

} // namespace korvel
