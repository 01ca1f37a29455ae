#pragma once
// A point in time as seconds since 2001-01-01 00:00:00 UTC, held as the double that
// JSON files carry so a value read from disk is written back bit for bit.

#include "Core/Json.h"

#include <QDateTime>

#include <compare>

namespace korvel {

struct ReferenceDate {
    // Seconds between 1970-01-01 and 2001-01-01 UTC.
    static constexpr double kUnixOffset = 978307200.0;

    double seconds = 0; // since the reference date

    static ReferenceDate fromUnixSeconds(double unixSeconds) { return {unixSeconds - kUnixOffset}; }
    static ReferenceDate fromDateTime(const QDateTime& dateTime);
    double unixSeconds() const { return seconds + kUnixOffset; }
    QDateTime toDateTime() const; // UTC, millisecond precision
    ReferenceDate addingSeconds(double interval) const { return {seconds + interval}; }
    double secondsSince(ReferenceDate other) const { return seconds - other.seconds; }

    auto operator<=>(const ReferenceDate&) const = default;
};

// JSON form: a plain number. Decoding throws JsonDecodeError when the value is not a number.
Json toJson(ReferenceDate date);
ReferenceDate referenceDateFromJson(const Json& value, const char* key = "");

} // namespace korvel
