#pragma once
// Dates and times as the user's locale writes them, by a skeleton of the fields wanted
// ("yMMMd", "jmm", "EEEE") or by a date style and a time style.

#include "Core/ReferenceDate.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace korvel {

enum class DateStyle { none, shortStyle, mediumStyle, longStyle, fullStyle };

// `date` with the fields the skeleton names, in the order, punctuation and 12/24-hour
// clock of `locale`: "yMMMd" gives "Mar 4, 2026" in English and "4. März 2026" in German.
// An empty text for an invalid skeleton.
QString formatDate(ReferenceDate date, const QString& skeleton, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

// `date` in the locale's date style and time style; `none` leaves that part out.
QString formatDate(ReferenceDate date, DateStyle dateStyle, DateStyle timeStyle, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace korvel
