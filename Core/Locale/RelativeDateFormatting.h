#pragma once
// How long ago or how far ahead a date is, in the user's language: "3 hours ago",
// "in 2 days", "yesterday".

#include "Core/Clock.h"
#include "Core/ReferenceDate.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace korvel {

enum class RelativeDateWording {
    named,   // "yesterday", "tomorrow", "now" where the language has a word for it
    numeric, // always a number: "1 day ago", "in 0 seconds"
};
enum class RelativeDateWidth { wide, abbreviated, narrow }; // "3 hours ago", "3 hr. ago", "3h ago"

// `date` relative to `now` in the largest calendar unit (years, months, weeks, days,
// hours, minutes, seconds) in which they differ, counted in `zone`.
QString formatRelativeDate(ReferenceDate date, ReferenceDate now, const QLocale& locale = QLocale(),
                           RelativeDateWording wording = RelativeDateWording::named,
                           RelativeDateWidth width = RelativeDateWidth::wide,
                           const QTimeZone& zone = QTimeZone::systemTimeZone());

// How long until formatRelativeDate(date, now) next reads differently as `now` moves on: for a
// date up to a day before `now`, until its age reaches the next whole second, minute or hour
// in the unit it is counted in; for an older one, until its age reaches the next whole day, as
// weeks, months and years change only with a day. A date after `now`: a second.
Duration untilRelativeDateChanges(ReferenceDate date, ReferenceDate now,
                                  const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace korvel
