#pragma once
// Where the agenda reads its events: a root folder of calendars, read only.

#include "Platform/Calendar/CalendarEvent.h"

#include <QStringList>
#include <QTimeZone>

#include <vector>

namespace korvel {

// Raw values as the agenda's status table reads them.
enum class CalendarAccess { notDetermined = 0, restricted = 1, denied = 2, fullAccess = 3, writeOnly = 4 };

class CalendarSource {
public:
    // A series' rule gives at most this many occurrences to one query, the first ones: a series
    // that gives as many may have more there.
    static constexpr int kMaxOccurrencesPerSeries = 5000;

    virtual ~CalendarSource() = default;
    // The folder holding the calendars; empty until one is chosen.
    virtual QString rootPath() const = 0;
    virtual void setRootPath(const QString& path) = 0;
    // The e-mail addresses that make an attendee the current user (compared without case).
    virtual void setOwnAddresses(const QStringList& addresses) = 0;
    // Not determined without a root, full access while it is a readable folder, else denied.
    virtual CalendarAccess access() const = 0;
    // The occurrences overlapping [start, end) across all calendars, in calendar then file
    // order; floating and all-day times are read in `zone`. Safe from any thread.
    virtual std::vector<CalendarEvent> events(ReferenceDate start, ReferenceDate end, const QTimeZone& zone) = 0;
    // The root and its calendar folders, for a watcher.
    virtual QStringList watchedFolders() const = 0;
};

} // namespace korvel
