#pragma once
// How the agenda names an event's time and people, tells its occurrences apart and picks the
// link its join or open button uses. Pure functions.

#include "Platform/Calendar/CalendarEvent.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

namespace korvel {

// "1h 30m", "2h" or "45m" for an interval in seconds; empty for a negative or non-finite one.
QString eventDuration(double seconds);
// "All day", or "<start>–<end> · <duration>" with the times as `shortTime` writes them.
QString eventTime(const CalendarEvent& event, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());
// The trimmed name; else the address without "mailto:" and with escapes decoded; else
// "Attendee". Cut as views draw it.
QString participantName(const CalendarParticipant& participant);
// An http or https URL with a host and no user or password.
bool validWebLink(const QUrl& url);
// The URL's host is a meeting host or a subdomain of one.
bool isMeetingLink(const QUrl& url);
// The item identifier, "-", and the start in reference seconds ("…-700000000.0").
QString eventIdentity(const CalendarEvent& event);
// The event's own URL when it is a meeting link; else the first meeting link in the location,
// then the notes; else the event's URL when it is a valid web link; else none.
std::optional<QUrl> eventLink(const CalendarEvent& event);

} // namespace korvel
