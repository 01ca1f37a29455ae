#include "Platform/Calendar/RuleIteration.h"

#include <QDateTime>
#include <QTimeZone>

#include <numeric>
#include <optional>

namespace korvel::ical {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;
constexpr qint64 kWeek = 7 * kDay;

bool hasData(const short* part) { return part[0] != ICAL_RECURRENCE_ARRAY_MAX; }

bool hasByParts(const icalrecurrencetype& rule)
{
    for (const short* part : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos}) {
        if (hasData(part))
            return true;
    }
    return false;
}

bool isSubDaily(const icalrecurrencetype& rule)
{
    return rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE
           || rule.freq == ICAL_HOURLY_RECURRENCE;
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The local date and time fields as seconds.
qint64 fieldSeconds(icaltimetype value)
{
    value.zone = nullptr;
    return qint64(icaltime_as_timet(value));
}

// Seconds since the epoch; a floating time is read as UTC, as libical's iterator steps it.
qint64 realSeconds(const icaltimetype& value)
{
    return value.zone ? qint64(icaltime_as_timet_with_zone(value, value.zone)) : fieldSeconds(value);
}

// The zone's offset from UTC at `seconds`, as libical has it.
int offsetAt(const icaltimezone* zone, qint64 seconds)
{
    icaltimetype utc = icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
    return icaltimezone_get_utc_offset_of_utc_time(const_cast<icaltimezone*>(zone), &utc, nullptr);
}

// Whether the zone keeps one offset for two hours either side of `seconds`: its local times
// there are neither skipped nor repeated.
bool steadyAround(const icaltimezone* zone, qint64 seconds)
{
    const int offset = offsetAt(zone, seconds);
    return offsetAt(zone, seconds - 2 * kHour) == offset && offsetAt(zone, seconds + 2 * kHour) == offset;
}

bool listHas(const short* part, int value)
{
    for (int index = 0; part[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index) {
        if (part[index] == value)
            return true;
    }
    return false;
}

// Which field of `value` a start of `rule` cannot have, the largest first; none when it may be
// one. A rule whose BY parts are not checked here (year days, week numbers, set positions,
// weekdays by position) never matches.
enum class Mismatch { none, day, hour, minute, second };
Mismatch mismatchOf(const icalrecurrencetype& rule, const icaltimetype& value)
{
    if (hasData(rule.by_year_day) || hasData(rule.by_week_no) || hasData(rule.by_set_pos))
        return Mismatch::day;
    if (hasData(rule.by_month) && !listHas(rule.by_month, value.month))
        return Mismatch::day;
    if (hasData(rule.by_month_day)) {
        const int length = icaltime_days_in_month(value.month, value.year);
        if (!listHas(rule.by_month_day, value.day) && !listHas(rule.by_month_day, value.day - length - 1))
            return Mismatch::day;
    }
    if (hasData(rule.by_day)) {
        bool found = false;
        for (int index = 0; rule.by_day[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index) {
            if (icalrecurrencetype_day_position(rule.by_day[index]) != 0)
                return Mismatch::day;
            found = found || int(icalrecurrencetype_day_day_of_week(rule.by_day[index])) == icaltime_day_of_week(value);
        }
        if (!found)
            return Mismatch::day;
    }
    if (hasData(rule.by_hour) && !listHas(rule.by_hour, value.hour))
        return Mismatch::hour;
    if (hasData(rule.by_minute) && !listHas(rule.by_minute, value.minute))
        return Mismatch::minute;
    if (hasData(rule.by_second) && !listHas(rule.by_second, value.second))
        return Mismatch::second;
    return Mismatch::none;
}

// A rule finer than a month as libical steps it: one unit (a second, minute, hour or day)
// every `step` seconds, from the unit of the first start. Seconds, minutes and hours are
// stepped in elapsed time, days on the local calendar (`local`). A unit's iteration begins at
// `offset` into it, the first values of the BY lists below the unit (or the first start's
// fields where a list is empty); the first start's own unit begins at the first start.
struct Lattice {
    qint64 unit = 0;
    qint64 step = 0;
    bool local = false;
    qint64 firstUnit = 0;
    qint64 offset = 0;

    qint64 unitStart(qint64 index) const { return firstUnit + index * step; }
    qint64 begin(qint64 index) const { return unitStart(index) + offset; }
    qint64 seconds(const icaltimetype& value) const { return local ? fieldSeconds(value) : realSeconds(value); }
    icaltimetype at(const icaltimetype& like, qint64 seconds) const
    {
        icaltimetype value = icaltime_from_timet_with_zone(
            time_t(seconds), like.is_date, local ? nullptr : const_cast<icaltimezone*>(like.zone));
        value.zone = like.zone;
        return value;
    }
    // The start of unit `index` as libical reaches it from the first start: a local time that
    // names that moment alone, with the unit's first values below the unit. On the local
    // calendar the unit before must be such a time too: libical keeps a day's shift over a
    // skipped hour into the next step.
    bool beginsExactly(const icaltimetype& like, qint64 index) const
    {
        const auto exact = [&](qint64 unitIndex) {
            const icaltimetype value = at(like, begin(unitIndex));
            const qint64 below = fieldSeconds(value) % unit;
            if (local && value.zone && !value.is_date && !icaltime_is_utc(value)
                && !steadyAround(value.zone, realSeconds(value)))
                return false;
            return seconds(value) == begin(unitIndex) && (below < 0 ? below + unit : below) == offset;
        };
        return exact(index) && (!local || exact(index - 1));
    }
    // The latest unit at or before `index` that begins exactly with a start of `rule`, a few
    // thousand units back at most: libical's iteration begun there gives what the one from the
    // first start gives from there on. One begun at a time that is no start skips to the next
    // start keeping that time's minutes and seconds, which the iteration from the first start
    // need not do.
    std::optional<qint64> startingUnit(const icalrecurrencetype& rule, const icaltimetype& like, qint64 index) const
    {
        constexpr int kMaxUnitsBack = 20000;
        for (int tries = 0; tries < kMaxUnitsBack && index >= 1; ++tries) {
            const icaltimetype value = at(like, begin(index));
            const Mismatch mismatch = mismatchOf(rule, value);
            if (mismatch == Mismatch::none) {
                if (beginsExactly(like, index))
                    return index;
                --index;
                continue;
            }
            // Back to the unit before the field's current value began.
            const qint64 into = mismatch == Mismatch::day      ? value.hour * kHour + value.minute * kMinute + value.second
                                : mismatch == Mismatch::hour   ? value.minute * kMinute + value.second
                                : mismatch == Mismatch::minute ? value.second
                                                               : 0;
            index = std::min(index - 1, floorDiv(begin(index) - into - 1 - firstUnit - offset, step));
        }
        return std::nullopt;
    }
    // libical steps elapsed time from the local time it last gave, read as the later of two
    // equal local times: a start that lands in the first pass of an hour a zone repeats moves
    // to the second, and so does every start after it. That holds where the zone changes by
    // whole hours and libical's offsets change where the system's do (they part after 2037,
    // and where a change falls at the day's end, as in Tehran); elsewhere, false.
    bool followTransitions(const icaltimetype& firstStart, qint64 until)
    {
        if (local || !firstStart.zone || icaltime_is_utc(firstStart))
            return true;
        const char* location = icaltimezone_get_location(const_cast<icaltimezone*>(firstStart.zone));
        const QTimeZone zone(QByteArray(location ? location : ""));
        if (!zone.isValid())
            return false;
        const auto transitions = zone.transitions(QDateTime::fromSecsSinceEpoch(firstUnit, Qt::UTC),
                                                  QDateTime::fromSecsSinceEpoch(until, Qt::UTC));
        int before = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(firstUnit - 1, Qt::UTC));
        qint64 previous = firstUnit - 1;
        for (const QTimeZone::OffsetData& transition : transitions) {
            const qint64 at = transition.atUtc.toSecsSinceEpoch();
            if (offsetAt(firstStart.zone, previous + (at - previous) / 2) != before
                || offsetAt(firstStart.zone, at - 1) != before || offsetAt(firstStart.zone, at) != transition.offsetFromUtc)
                return false;
            previous = at;
            const qint64 repeated = before - transition.offsetFromUtc;
            before = transition.offsetFromUtc;
            if (repeated % kHour != 0)
                return false;
            if (repeated <= 0)
                continue;
            const qint64 first = firstUnit + offset + floorDiv(at - repeated - firstUnit - offset + step - 1, step) * step;
            if (first < at)
                firstUnit += repeated;
        }
        return offsetAt(firstStart.zone, until) == before;
    }
};

std::optional<Lattice> latticeOf(const icalrecurrencetype& rule, const icaltimetype& firstStart)
{
    const qint64 interval = std::max<qint64>(rule.interval, 1);
    Lattice lattice;
    // A rule with BY data of its own unit takes those values in turn and then steps the next
    // larger unit by one, whatever its interval.
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        lattice.unit = hasData(rule.by_second) ? kMinute : 1;
        lattice.step = hasData(rule.by_second) ? kMinute : interval;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        lattice.unit = hasData(rule.by_minute) ? kHour : kMinute;
        lattice.step = hasData(rule.by_minute) ? kHour : kMinute * interval;
        break;
    case ICAL_HOURLY_RECURRENCE:
        lattice.unit = hasData(rule.by_hour) ? kDay : kHour;
        lattice.step = hasData(rule.by_hour) ? kDay : kHour * interval;
        break;
    case ICAL_DAILY_RECURRENCE:
        lattice.unit = kDay;
        lattice.step = kDay * interval;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        lattice.unit = kDay;
        lattice.step = kWeek * interval;
        break;
    default:
        return std::nullopt;
    }
    lattice.local = lattice.unit == kDay;
    const auto first = [](const short* part, int fallback) { return qint64(hasData(part) ? part[0] : fallback); };
    const qint64 offset = first(rule.by_hour, firstStart.hour) * kHour + first(rule.by_minute, firstStart.minute) * kMinute
                          + first(rule.by_second, firstStart.second);
    lattice.offset = offset % lattice.unit;
    const qint64 fields = fieldSeconds(firstStart);
    lattice.firstUnit = lattice.seconds(firstStart) - (fields - floorDiv(fields, lattice.unit) * lattice.unit);
    return lattice;
}

bool ascending(const short* part)
{
    for (int index = 1; part[0] != ICAL_RECURRENCE_ARRAY_MAX && part[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index) {
        if (part[index] < part[index - 1])
            return false;
    }
    return true;
}

// The seconds after which the starts of a rule finer than a day repeat: a day, or a week when
// it keeps to plain weekdays, in whole steps; none when its days follow months or years.
std::optional<qint64> periodOf(const icalrecurrencetype& rule, const Lattice& lattice)
{
    if (hasData(rule.by_month_day) || hasData(rule.by_year_day) || hasData(rule.by_week_no)
        || hasData(rule.by_month) || hasData(rule.by_set_pos) || !icaltime_is_null_time(rule.until))
        return std::nullopt;
    // Lists out of order step back within a unit, which a fresh start at its first value skips.
    if (!ascending(rule.by_second) || !ascending(rule.by_minute) || !ascending(rule.by_hour))
        return std::nullopt;
    qint64 days = kDay;
    if (hasData(rule.by_day)) {
        for (int index = 0; rule.by_day[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index) {
            if (icalrecurrencetype_day_position(rule.by_day[index]) != 0)
                return std::nullopt;
        }
        days = kWeek;
    }
    return std::lcm(lattice.step, days);
}

} // namespace

RuleIteration::RuleIteration(const icalrecurrencetype& rule, const icaltimetype& firstStart, const icaltimetype& target)
{
    begin(rule, firstStart, target);
}

void RuleIteration::begin(const icalrecurrencetype& rule, const icaltimetype& firstStart, const icaltimetype& target)
{
    const auto fromFirstStart = [&] { m_iterator = icalrecur_iterator_new(rule, firstStart); };
    // Begins at `start` as the iteration from the first start is there, `skipped` starts on.
    const auto beginAt = [&](const icaltimetype& start, qint64 skipped) {
        icalrecurrencetype rest = rule;
        if (rule.count > 0) {
            if (skipped >= rule.count)
                return; // the count ran out before
            rest.count = int(rule.count - skipped);
        }
        m_iterator = icalrecur_iterator_new(rest, start);
    };

    if (fieldSeconds(target) <= fieldSeconds(firstStart))
        return fromFirstStart();
    const bool subDaily = isSubDaily(rule);
    const bool plain = !hasByParts(rule);
    std::optional<Lattice> lattice = latticeOf(rule, firstStart);
    if (lattice && !lattice->followTransitions(firstStart, realSeconds(target)))
        lattice.reset();
    if (!lattice || !(plain || subDaily) || (subDaily && firstStart.is_date)) {
        if (rule.count != 0 || subDaily)
            return fromFirstStart();
        m_iterator = icalrecur_iterator_new(rule, firstStart);
        if (m_iterator)
            icalrecur_iterator_set_start(m_iterator, target);
        return;
    }
    // libical moves an iteration finer than a day from a time its BY parts leave out to the next
    // hour of BYHOUR, minute of BYMINUTE or day they allow, keeping the time below: the starts
    // stay on the steps counted from the first start only where those moves are whole steps.
    const auto keepsRhythm = [&](const short* part, qint64 span) {
        return !hasData(part) || (span % lattice->step == 0 && ascending(part));
    };
    const bool hoursKeep = rule.freq == ICAL_HOURLY_RECURRENCE || keepsRhythm(rule.by_hour, kHour);
    const bool minutesKeep = rule.freq != ICAL_SECONDLY_RECURRENCE || keepsRhythm(rule.by_minute, kMinute);
    const bool daysKeep = !subDaily || kDay % lattice->step == 0
                          || !(hasData(rule.by_day) || hasData(rule.by_month_day) || hasData(rule.by_month)
                               || hasData(rule.by_year_day) || hasData(rule.by_week_no));
    if (!plain && !(hoursKeep && minutesKeep && daysKeep))
        return fromFirstStart();
    // The last unit whose starts all lie before the target, or one before it that begins with a
    // start (not at a local time a change of the zone's offset repeats or skips).
    const std::optional<qint64> index = lattice->startingUnit(
        rule, firstStart, floorDiv(lattice->seconds(target) - lattice->firstUnit - lattice->unit, lattice->step));
    if (!index)
        return fromFirstStart();
    const icaltimetype start = lattice->at(firstStart, lattice->begin(*index));
    if (rule.count == 0)
        return beginAt(start, 0);
    if (plain) // one start in every unit
        return beginAt(start, *index);

    // Counted, with BY parts: the starts repeat after one period of the pattern (a day, or a week
    // with plain weekdays), in elapsed time where that keeps one distance to local time (UTC and
    // floating times). The iteration from the first start is walked through the first start's
    // unit and one period after it; a start of that period whole periods on has as many more
    // starts before it.
    const std::optional<qint64> period = periodOf(rule, *lattice);
    if (!period || (firstStart.zone && !icaltime_is_utc(firstStart)))
        return fromFirstStart();
    icalrecur_iterator* walk = icalrecur_iterator_new(rule, firstStart);
    if (!walk)
        return;
    const qint64 periodStart = lattice->unitStart(1);
    qint64 inFirstUnit = 0;
    qint64 perPeriod = 0;
    std::optional<qint64> firstInPeriod;
    bool whole = false;
    for (icaltimetype next = icalrecur_iterator_next(walk);
         !icaltime_is_null_time(next) && inFirstUnit + perPeriod <= kMaxPeriodStarts;
         next = icalrecur_iterator_next(walk)) {
        const qint64 seconds = lattice->seconds(next);
        if (seconds >= periodStart + *period) {
            whole = true;
            break;
        }
        if (seconds < periodStart) {
            ++inFirstUnit;
        } else {
            firstInPeriod = firstInPeriod.value_or(seconds);
            ++perPeriod;
        }
    }
    icalrecur_iterator_free(walk);
    const qint64 periods = firstInPeriod ? floorDiv(lattice->seconds(target) - *firstInPeriod, *period) : 0;
    if (!whole || periods < 1) // the count ran out early, or the target is that near
        return fromFirstStart();
    beginAt(lattice->at(firstStart, *firstInPeriod + periods * *period), inFirstUnit + periods * perPeriod);
}

RuleIteration::~RuleIteration()
{
    if (m_iterator)
        icalrecur_iterator_free(m_iterator);
}

icaltimetype RuleIteration::next()
{
    return m_iterator ? icalrecur_iterator_next(m_iterator) : icaltime_null_time();
}

} // namespace korvel::ical
