/*
 * Puts the distance between two dates into words and tells how long those words stay right.
 * formatRelativeDate converts both dates to the zone, has largestDifference pick a unit and a
 * signed count, and lets a formatter kept per thread write them. untilRelativeDateChanges uses the
 * same day and clock steps, so a change to the units in one function must be matched in the other.
 */
#include "Core/Locale/RelativeDateFormatting.h"

#include "Core/Locale/IcuLocale.h"
#include "Core/Locale/KeptPerThread.h"

#include <unicode/ureldatefmt.h>

#include <memory>

namespace korvel {

namespace {

struct FormatterCloser {
    void operator()(URelativeDateTimeFormatter* formatter) const { ureldatefmt_close(formatter); }
};

struct Difference {
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
};

// The largest calendar unit in which `from` and `to` differ, with the signed count of it.
Difference largestDifference(const QDateTime& from, const QDateTime& to)
{
    // Equal dates count as future, which gives 0 seconds with a positive sign.
    const bool future = to >= from;
    const QDateTime early = future ? from : to;
    const QDateTime late = future ? to : from;
    const double sign = future ? 1 : -1;

    int years = 0;
    while (early.addYears(years + 1) <= late)
        ++years;
    if (years > 0)
        return {sign * years, UDAT_REL_UNIT_YEAR};
    int months = 0;
    // Each step adds to the original date, not to the previous result, so a shortened month does
    // not carry over: January 31 plus one month is the end of February, plus two is March 31.
    while (early.addMonths(months + 1) <= late)
        ++months;
    if (months > 0)
        return {sign * months, UDAT_REL_UNIT_MONTH};
    const qint64 seconds = early.secsTo(late);
    int days = 0;
    // Days are calendar days in the zone. Across a 25-hour day, 24 elapsed hours are not yet a day
    // and are reported as 24 hours.
    while (early.addDays(days + 1) <= late)
        ++days;
    // Whole weeks only: 17 days give 2 weeks.
    if (days >= 7)
        return {sign * (days / 7), UDAT_REL_UNIT_WEEK};
    if (days > 0)
        return {sign * days, UDAT_REL_UNIT_DAY};
    if (seconds >= 3600)
        return {sign * double(seconds / 3600), UDAT_REL_UNIT_HOUR};
    if (seconds >= 60)
        return {sign * double(seconds / 60), UDAT_REL_UNIT_MINUTE};
    return {sign * double(seconds), UDAT_REL_UNIT_SECOND};
}

UDateRelativeDateTimeFormatterStyle icuWidth(RelativeDateWidth width)
{
    switch (width) {
    case RelativeDateWidth::wide: return UDAT_STYLE_LONG;
    case RelativeDateWidth::abbreviated: return UDAT_STYLE_SHORT;
    case RelativeDateWidth::narrow: return UDAT_STYLE_NARROW;
    }
    return UDAT_STYLE_LONG;
}

} // namespace

QString formatRelativeDate(ReferenceDate date, ReferenceDate now, const QLocale& locale,
                           RelativeDateWording wording, RelativeDateWidth width, const QTimeZone& zone)
{
    const std::string id = icu::localeID(locale);
    // The wording is left out of the key because one formatter serves both wordings; the width is
    // fixed when it is opened.
    URelativeDateTimeFormatter* const formatter = icu::keptPerThread<URelativeDateTimeFormatter, 16>(
        QString::fromStdString(id) + QChar(0x1f) + QString::number(int(width)), [&] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<URelativeDateTimeFormatter, FormatterCloser> made(
                ureldatefmt_open(id.c_str(), nullptr, icuWidth(width), UDISPCTX_CAPITALIZATION_NONE, &status));
            return U_SUCCESS(status) ? std::move(made) : decltype(made)();
        });
    if (!formatter)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Counting starts at `now`, so a past date gets a negative amount, which ICU words as "ago".
    const Difference difference =
        largestDifference(now.toDateTime().toTimeZone(zone), date.toDateTime().toTimeZone(zone));
    // The lambda refers to the outer status, so the reset between the passes reaches the second
    // call.
    const auto write = [&](UChar* buffer, int32_t capacity) {
        return wording == RelativeDateWording::named
                   ? ureldatefmt_format(formatter, difference.amount, difference.unit, buffer, capacity, &status)
                   : ureldatefmt_formatNumeric(formatter, difference.amount, difference.unit, buffer, capacity,
                                               &status);
    };
    const int32_t length = write(nullptr, 0);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString text(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    write(reinterpret_cast<UChar*>(text.data()), length);
    return U_SUCCESS(status) ? text : QString();
}

Duration untilRelativeDateChanges(ReferenceDate date, ReferenceDate now, const QTimeZone& zone)
{
    const QDateTime early = date.toDateTime().toTimeZone(zone);
    const QDateTime late = now.toDateTime().toTimeZone(zone);
    if (late < early)
        return seconds(1);
    const qint64 age = early.msecsTo(late);
    if (early.addDays(1) > late) {
        const qint64 unit = age < 60'000 ? 1'000 : age < 3'600'000 ? 60'000 : 3'600'000;
        // At an age of 90 seconds the unit is a minute and 30 seconds remain. At exactly 120
        // seconds the remainder is 0 and the wait is a full minute, so the result is never zero.
        return std::chrono::milliseconds(unit - age % unit);
    }
    // One full day is already certain here, since the branch above returned for less.
    int days = 1;
    while (early.addDays(days + 1) <= late)
        ++days;
    // At two and a half days old, `days` stops at 2 and the wait lasts until the third day is
    // complete.
    return std::chrono::milliseconds(late.msecsTo(early.addDays(days + 1)));
}

} // namespace korvel
