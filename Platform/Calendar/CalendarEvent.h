#pragma once
// One occurrence of a calendar event as the agenda reads it, free of the calendar library.

#include "Core/ReferenceDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvel {

// The calendar an event belongs to: its folder name, its display name and its colour.
struct CalendarInfo {
    QString identifier;
    QString title;
    // "#RRGGBB", or empty when the calendar names none.
    QString color;

    bool operator==(const CalendarInfo&) const = default;
};

// Raw values as the agenda compares them: declined is 3.
enum class ParticipantStatus { unknown = 0, pending = 1, accepted = 2, declined = 3, tentative = 4, delegated = 5,
                               completed = 6, inProcess = 7 };
enum class ParticipantType { unknown = 0, person = 1, room = 2, resource = 3, group = 4 };

struct CalendarParticipant {
    // The CN parameter; absent when the entry names nobody.
    std::optional<QString> name;
    // The participant's address as written, usually "mailto:…".
    QString url;
    ParticipantStatus status = ParticipantStatus::unknown;
    ParticipantType type = ParticipantType::unknown;
    bool isCurrentUser = false;

    bool operator==(const CalendarParticipant&) const = default;
};

struct CalendarEvent {
    // Calendar and file name; every occurrence of a series shares it.
    QString itemIdentifier;
    // The UID; absent when the item has none.
    std::optional<QString> externalIdentifier;
    CalendarInfo calendar;
    QString title;
    ReferenceDate start;
    // Exclusive; for an all-day event the midnight after its last day.
    ReferenceDate end;
    // The RECURRENCE-ID of a moved occurrence: the start the series gave it; absent otherwise.
    std::optional<ReferenceDate> recurrenceDate;
    bool isAllDay = false;
    bool isCancelled = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    std::optional<CalendarParticipant> organizer;
    std::vector<CalendarParticipant> attendees;

    bool operator==(const CalendarEvent&) const = default;
};

} // namespace korvel
