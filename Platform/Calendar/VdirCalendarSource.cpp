/*
 * Turns the iCalendar files under a root folder into the calendar events that overlap a time
 * window. The path runs from events(), which lists folders and files, through parseItem and
 * readComponent, which group a file's events by UID, to addItem, which picks the overlapping
 * occurrences. Results are kept at three levels: the parsed file, an index of its occurrences in
 * one zone, and an expansion for a series too dense to index. All three hang off the source's
 * cache and change inside const items, so they may be touched only while m_mutex is held.
 * Components and index entries point into the parsed item, which must outlive them.
 */
#include "Platform/Calendar/VdirCalendarSource.h"

#include "Core/RegularFile.h"
#include "Platform/Calendar/CalendarLog.h"
#include "Platform/Calendar/IcalTimes.h"
#include "Platform/Calendar/OccurrenceIndex.h"
#include "Platform/Calendar/RuleIteration.h"
#include "Platform/Calendar/VdirFolders.h"

#include <libical/ical.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace korvel {

namespace {

using ical::referenceSeconds;
using ical::withZone;

// A time read from an item: the libical value with its zone resolved (null zone and not
// UTC: floating, read in the query's zone).
struct ItemTime {
    icaltimetype value = icaltime_null_time();
    bool isNull() const { return icaltime_is_null_time(value); }
    bool isDate() const { return value.is_date != 0; }
};

// Reads the first property of the kind; a missing one, or a kind the switch does not name, comes
// back as a null time, which callers test with isNull().
ItemTime propertyTime(icalcomponent* component, icalproperty_kind kind, icalcomponent* root)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    icaltimetype value = icaltime_null_time();
    switch (kind) {
    case ICAL_DTSTART_PROPERTY: value = icalproperty_get_dtstart(property); break;
    case ICAL_DTEND_PROPERTY: value = icalproperty_get_dtend(property); break;
    case ICAL_DUE_PROPERTY: value = icalproperty_get_due(property); break;
    case ICAL_RECURRENCEID_PROPERTY: value = icalproperty_get_recurrenceid(property); break;
    default: break;
    }
    return {withZone(value, property, root)};
}

// The local time in the zone of `like` at `seconds`, for starting a recurrence there.
icaltimetype timeLike(const icaltimetype& like, double seconds, const QTimeZone& zone)
{
    // Floor rather than truncation, so that a fraction before 1970 goes to the earlier second:
    // -0.5 becomes -1, not 0. The start handed to the recurrence is then never later than the one
    // asked for.
    const auto unix = time_t(std::floor(seconds + ReferenceDate::kUnixOffset));
    if (!like.is_date && (icaltime_is_utc(like) || like.zone)) {
        icaltimetype value = icaltime_from_timet_with_zone(
            unix, 0, like.zone ? const_cast<icaltimezone*>(like.zone) : icaltimezone_get_utc_timezone());
        // RuleIteration reads a value without a zone by its bare fields, so the target has to
        // carry the same zone as the first start for the two to be comparable.
        value.zone = like.zone ? like.zone : icaltimezone_get_utc_timezone();
        return value;
    }
    // All-day and floating starts have no zone of their own, so their fields are taken from the
    // query's zone and the result stays without a zone, like the first start.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(unix), zone);
    icaltimetype value = icaltime_null_time();
    value.year = local.date().year();
    value.month = local.date().month();
    value.day = local.date().day();
    if (like.is_date) {
        value.is_date = 1;
    } else {
        value.hour = local.time().hour();
        value.minute = local.time().minute();
        value.second = local.time().second();
    }
    return value;
}

// Gives the first property of the kind as its own QString copy. A missing property and a null
// value both become nullopt, which lets callers tell an absent field from an empty one.
std::optional<QString> text(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return std::nullopt;
    const char* value = icalproperty_get_value_as_string(property);
    // get_value_as_string escapes; the typed getters give the text itself.
    switch (kind) {
    case ICAL_SUMMARY_PROPERTY: value = icalproperty_get_summary(property); break;
    case ICAL_LOCATION_PROPERTY: value = icalproperty_get_location(property); break;
    case ICAL_DESCRIPTION_PROPERTY: value = icalproperty_get_description(property); break;
    case ICAL_URL_PROPERTY: value = icalproperty_get_url(property); break;
    case ICAL_UID_PROPERTY: value = icalproperty_get_uid(property); break;
    default: break;
    }
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// A participant without a PARTSTAT parameter is unknown, not pending; pending needs an explicit
// NEEDS-ACTION.
ParticipantStatus participantStatus(icalproperty* property)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!parameter)
        return ParticipantStatus::unknown;
    switch (icalparameter_get_partstat(parameter)) {
    case ICAL_PARTSTAT_NEEDSACTION: return ParticipantStatus::pending;
    case ICAL_PARTSTAT_ACCEPTED: return ParticipantStatus::accepted;
    case ICAL_PARTSTAT_DECLINED: return ParticipantStatus::declined;
    case ICAL_PARTSTAT_TENTATIVE: return ParticipantStatus::tentative;
    case ICAL_PARTSTAT_DELEGATED: return ParticipantStatus::delegated;
    case ICAL_PARTSTAT_COMPLETED: return ParticipantStatus::completed;
    case ICAL_PARTSTAT_INPROCESS: return ParticipantStatus::inProcess;
    default: return ParticipantStatus::unknown;
    }
}

ParticipantType participantType(icalproperty* property)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_CUTYPE_PARAMETER);
    if (!parameter)
        return ParticipantType::person; // the default user type is an individual
    switch (icalparameter_get_cutype(parameter)) {
    case ICAL_CUTYPE_INDIVIDUAL: return ParticipantType::person;
    case ICAL_CUTYPE_GROUP: return ParticipantType::group;
    case ICAL_CUTYPE_RESOURCE: return ParticipantType::resource;
    case ICAL_CUTYPE_ROOM: return ParticipantType::room;
    default: return ParticipantType::unknown;
    }
}

// The address comes as an argument because organizer and attendee have different libical getters.
// A null one gives an empty url, which never counts as the current user.
CalendarParticipant participant(icalproperty* property, const char* address, const QStringList& ownAddresses)
{
    CalendarParticipant result;
    result.url = QString::fromUtf8(address ? address : "");
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER)) {
        if (const char* name = icalparameter_get_cn(cn))
            result.name = QString::fromUtf8(name);
    }
    result.status = participantStatus(property);
    result.type = participantType(property);
    // The prefix is dropped from a copy for the comparison alone, seven characters for "mailto:"
    // in any case; result.url keeps the address as the file has it.
    QString plain = result.url.trimmed();
    if (plain.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        plain = plain.mid(7);
    result.isCurrentUser = !plain.isEmpty() && ownAddresses.contains(plain, Qt::CaseInsensitive);
    return result;
}

} // namespace

// One parsed file: its components grouped by UID, each with the fields every occurrence shares.
struct VdirCalendarSource::ParsedItem {
    struct Component {
        // Points into the tree owned by ParsedItem::root, so it is valid just as long as that
        // item.
        icalcomponent* component = nullptr;
        CalendarEvent fields; // everything but the times
        ItemTime start;
        ItemTime end; // DTEND, or start + DURATION; null when neither is given
        ItemTime recurrenceID;
        // Start and end in seconds when neither depends on the query's zone.
        std::optional<std::pair<double, double>> fixedTimes;
        // Filled in by parseItem after readComponent returns; it decides whether the master goes
        // to indexSingles or indexSeries.
        bool repeats = false; // has an RRULE or RDATE
    };
    // Occurrence starts of a series cut by the cap, reused by every window inside their span.
    struct Expansion {
        QByteArray zoneID;
        // The starts are complete for [from, to), where `to` is the point the expansion really
        // reached, possibly short of the one asked for.
        double from = 0;
        double to = 0;
        std::vector<std::pair<double, icaltimetype>> starts; // seconds and local start, ascending
    };
    // The components sharing one UID. A series may have overrides and no master; those are still
    // shown, as single events.
    struct Series {
        std::optional<Component> master;
        std::vector<Component> overrides;
        // Guarded by the source's lock, like the whole cache.
        mutable std::optional<Expansion> expansion;
    };
    struct Found {
        // Points into ParsedItem::series, whose vectors must therefore not grow or move once an
        // index has been built.
        const Component* component = nullptr;
        bool moved = false; // an override: the occurrence carries its recurrence date
    };
    // The item's occurrences in one zone: the single events and moved occurrences for all
    // time, made once per change of the file; the series over a span around the window last
    // asked for, made again when a window leaves it.
    struct Index {
        // Floating times and dates fall on different seconds in different zones, so an index
        // answers for this zone alone and addItem replaces it whole when the zone differs.
        QByteArray zoneID;
        OccurrenceIndex<Found> singles;
        bool hasSeriesSpan = false;
        double seriesFrom = 0;
        double seriesTo = 0;
        OccurrenceIndex<Found> series;
        // Series whose rule yields more than the cap inside the span: expanded per window.
        std::vector<const Series*> dense;
    };

    icalcomponent* root = nullptr;
    std::vector<Series> series;
    bool hasRepeatingSeries = false;
    // Guarded by the source's lock, like the whole cache.
    mutable std::optional<Index> index;

    ParsedItem() = default;
    // The destructor frees root, so a copy would free the same tree twice, and its component
    // pointers would lead into the other item's tree.
    ParsedItem(const ParsedItem&) = delete;
    ParsedItem& operator=(const ParsedItem&) = delete;
    ~ParsedItem()
    {
        if (root)
            icalcomponent_free(root);
    }
};

namespace {

using ParsedItem = VdirCalendarSource::ParsedItem;

// Collects what the occurrences of one VEVENT share, so that expanding a series later is a copy of
// these fields plus two times. DTSTART is read before the end, because an end given as DURATION is
// computed from it. A missing DTSTART is left null here, and parseItem then drops the component.
ParsedItem::Component readComponent(icalcomponent* event, icalcomponent* root, const QString& itemIdentifier,
                                    const CalendarInfo& calendar, const QStringList& ownAddresses)
{
    ParsedItem::Component result;
    result.component = event;
    CalendarEvent& fields = result.fields;
    fields.itemIdentifier = itemIdentifier;
    fields.externalIdentifier = text(event, ICAL_UID_PROPERTY);
    fields.calendar = calendar;
    fields.title = text(event, ICAL_SUMMARY_PROPERTY).value_or(QString());
    fields.location = text(event, ICAL_LOCATION_PROPERTY);
    fields.notes = text(event, ICAL_DESCRIPTION_PROPERTY);
    fields.url = text(event, ICAL_URL_PROPERTY);
    if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY))
        fields.isCancelled = icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        fields.organizer = participant(organizer, icalproperty_get_organizer(organizer), ownAddresses);
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
        fields.attendees.push_back(participant(attendee, icalproperty_get_attendee(attendee), ownAddresses));

    result.start = propertyTime(event, ICAL_DTSTART_PROPERTY, root);
    fields.isAllDay = result.start.isDate();
    result.end = propertyTime(event, ICAL_DTEND_PROPERTY, root);
    // DTEND wins when both are given; DURATION is looked at only without it. A start at 09:00 with
    // a duration of 90 minutes gets the end 10:30, in the start's zone.
    if (result.end.isNull()) {
        if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            result.end.value = icaltime_add(result.start.value, icalproperty_get_duration(duration));
            result.end.value.zone = result.start.value.zone;
        }
    }
    result.recurrenceID = propertyTime(event, ICAL_RECURRENCEID_PROPERTY, root);
    // A time is fixed when it is UTC or has a zone. Dates and floating times move with the query's
    // zone and must be converted again for each one.
    const auto fixed = [](const ItemTime& time) {
        return !time.isDate() && (icaltime_is_utc(time.value) || time.value.zone);
    };
    if (fixed(result.start) && (result.end.isNull() || fixed(result.end))) {
        // Only fills the parameter: both times were just found to carry their own zone or UTC.
        const QTimeZone unused = QTimeZone::utc();
        const double start = referenceSeconds(result.start.value, unused);
        const double end = result.end.isNull() ? start : referenceSeconds(result.end.value, unused);
        // An end before the start is raised to the start, giving an event of no length instead of
        // a negative one.
        result.fixedTimes = std::pair(start, std::max(start, end));
    }
    return result;
}

// Parses one file; null (with a log line) when it holds no readable event.
std::shared_ptr<const ParsedItem> parseItem(const QString& path, const QString& itemIdentifier,
                                            const CalendarInfo& calendar, const QStringList& ownAddresses)
{
    // Never waits on a FIFO put where the item was listed.
    QString reason;
    const std::optional<QByteArray> read = readRegularFile(path, reason);
    if (!read) {
        qCInfo(lcCalendar, "Skipped unreadable calendar item %s: %s", qUtf8Printable(itemIdentifier),
               qUtf8Printable(reason));
        return nullptr;
    }
    const QByteArray& bytes = *read;
    auto item = std::make_shared<ParsedItem>();
    item->root = icalparser_parse_string(bytes.constData());
    // The root may be a calendar or a lone event. Anything else is refused, including the wrapper
    // component libical makes around several top-level ones; the item's destructor frees the tree
    // on that return.
    const icalcomponent_kind kind = item->root ? icalcomponent_isa(item->root) : ICAL_NO_COMPONENT;
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_VEVENT_COMPONENT) {
        qCInfo(lcCalendar, "Skipped broken calendar item %s", qUtf8Printable(itemIdentifier));
        return nullptr;
    }
    std::vector<icalcomponent*> events;
    if (kind == ICAL_VEVENT_COMPONENT) {
        events.push_back(item->root);
    } else {
        for (icalcomponent* event = icalcomponent_get_first_component(item->root, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(item->root, ICAL_VEVENT_COMPONENT))
            events.push_back(event);
    }
    bool skipped = false;
    // Maps a UID to a position in item->series, not to a pointer, because the vector moves its
    // elements as it grows.
    std::map<QString, std::size_t> seriesByUID;
    for (icalcomponent* event : events) {
        ParsedItem::Component component = readComponent(event, item->root, itemIdentifier, calendar, ownAddresses);
        if (component.start.isNull()) {
            skipped = true;
            continue;
        }
        const QString uid = component.fields.externalIdentifier.value_or(QString());
        component.repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
                            || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        // The size before growing is the position the new series will get, so emplace_back has to
        // follow at once when the UID is new.
        auto [found, inserted] = seriesByUID.try_emplace(uid, item->series.size());
        if (inserted)
            item->series.emplace_back();
        ParsedItem::Series& series = item->series[found->second];
        // Overrides are recognised before the master is considered, so the order of the two in the
        // file does not matter.
        if (!component.recurrenceID.isNull())
            series.overrides.push_back(std::move(component));
        else if (!series.master) {
            item->hasRepeatingSeries = item->hasRepeatingSeries || component.repeats;
            series.master = std::move(component);
        } else
            skipped = true; // a second master of one UID
    }
    // An item with some unusable events is logged and still returned with the rest. A calendar
    // that holds other components but no events, such as one of to-dos, is not reported as broken.
    if (skipped || (events.empty() && !icalcomponent_get_first_component(item->root, ICAL_ANY_COMPONENT)))
        qCInfo(lcCalendar, "Skipped broken calendar item %s", qUtf8Printable(itemIdentifier));
    return item;
}

// Holds the zone by reference, so a window must not outlive the zone passed to events().
struct Window : OccurrenceWindow {
    const QTimeZone& zone;
};

// How far before the earliest start that can overlap a span a rule's iterator starts.
constexpr double kJumpMargin = 3600.0;
// The series of an item are expanded from two days before a window to a week after its start,
// so the agenda's day and next-day queries of that week reuse one expansion.
constexpr double kExpansionBehind = 2 * 86400.0;
constexpr double kExpansionAhead = 7 * 86400.0;

// Gives the end of the occurrence beginning at `start`, carrying over the length of the
// component's first occurrence. All-day events are measured in calendar days and timed ones in
// elapsed seconds, so the two behave differently across a change of the zone's offset.
double endSeconds(const ParsedItem::Component& component, const icaltimetype& start, double startSeconds,
                  const QTimeZone& zone)
{
    const icaltimetype& firstStart = component.start.value;
    if (component.end.isNull()) {
        // A date without an end lasts the day; a time without one lasts no time.
        if (firstStart.is_date) {
            // Moving the date by one and converting again gives the true end of a day that lasts
            // 23 or 25 hours, which adding 86400 seconds would miss.
            icaltimetype next = start;
            icaltime_adjust(&next, 1, 0, 0, 0);
            return referenceSeconds(next, zone);
        }
        return startSeconds;
    }
    if (firstStart.is_date && component.end.isDate()) {
        // DTEND is exclusive for dates: from the 1st to the 4th is 259200 seconds, or 3 days, so
        // an occurrence starting on the 8th ends at the start of the 11th. A negative count is
        // taken as 0.
        const int days = icaldurationtype_as_int(icaltime_subtract(component.end.value, firstStart)) / 86400;
        icaltimetype next = start;
        icaltime_adjust(&next, std::max(days, 0), 0, 0, 0);
        return referenceSeconds(next, zone);
    }
    // Both ends are converted before subtracting, so they may lie in different zones. The
    // difference is what every occurrence lasts, and never less than 0.
    const double length = referenceSeconds(component.end.value, zone) - referenceSeconds(firstStart, zone);
    return startSeconds + std::max(length, 0.0);
}

CalendarEvent occurrence(const ParsedItem::Component& component, double start, double end)
{
    CalendarEvent event = component.fields;
    event.start = ReferenceDate{start};
    event.end = ReferenceDate{end};
    return event;
}

// The start and end of a component that does not repeat, in seconds.
std::pair<double, double> singleTimes(const ParsedItem::Component& component, const QTimeZone& zone)
{
    if (component.fixedTimes)
        return *component.fixedTimes;
    const double start = referenceSeconds(component.start.value, zone);
    return {start, endSeconds(component, component.start.value, start, zone)};
}

// Every start of the series (rules, dates, exclusions and moved instances applied) whose
// occurrence overlaps [from, to). A rule looks at most kMaxStartsBeforeWindow starts before the
// span (those it is walked through from its first start) and keeps kMaxOccurrencesPerSeries
// inside it; `to` comes back lowered to where it stopped.
std::vector<std::pair<double, icaltimetype>> seriesStarts(const ParsedItem::Series& series, icalcomponent* root,
                                                          double from, double& to, const QTimeZone& zone)
{
    // The series must have a master; indexSeries checks this before calling, and only series that
    // passed there reach expandDenseSeries.
    const ParsedItem::Component& master = *series.master;
    icalcomponent* event = master.component;
    const icaltimetype firstStart = master.start.value;
    const double firstStartSeconds = referenceSeconds(firstStart, zone);
    const double length = std::max(endSeconds(master, firstStart, firstStartSeconds, zone) - firstStartSeconds, 0.0);
    // Copied before `to` can be lowered, so consider() goes on accepting starts up to the original
    // end; the filter near the end of the function removes those beyond the final one.
    const OccurrenceWindow span{from, to};

    // Exclusions are compared as exact seconds. This works because the excluded times and the
    // starts go through the same conversion in the same zone.
    std::set<double> excluded;
    for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        icaltimetype value = withZone(icalproperty_get_exdate(exdate), exdate, root);
        // The exclusion is brought to the form of the series. For a timed series, a date alone
        // takes the first start's time and zone: the 12th excludes the 09:30 occurrence of the
        // 12th. For an all-day series, a time counts as its date.
        if (firstStart.is_date || value.is_date) {
            value.is_date = firstStart.is_date;
            if (!firstStart.is_date) {
                value.hour = firstStart.hour;
                value.minute = firstStart.minute;
                value.second = firstStart.second;
                value.zone = firstStart.zone;
            }
        }
        excluded.insert(referenceSeconds(value, zone));
    }
    // The original time of a moved instance is left out here, since indexSingles lists the
    // override at its new time; without this the event would show twice.
    for (const ParsedItem::Component& moved : series.overrides)
        excluded.insert(referenceSeconds(moved.recurrenceID.value, zone));

    std::vector<std::pair<double, icaltimetype>> starts;
    // Returns whether the start was taken, which the rule loop adds to its count; excluded starts
    // thus do not use up the cap.
    auto consider = [&](const icaltimetype& start) {
        const double seconds = referenceSeconds(start, zone);
        if (excluded.count(seconds) || !span.overlaps(seconds, seconds + length))
            return false;
        starts.emplace_back(seconds, start);
        return true;
    };

    bool hasRule = false;
    for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        hasRule = true;
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        // A start before this ends before the span. With a span from 100000 and a length of 7200
        // it is 92800, and the iteration is asked to begin near 89200, one margin earlier.
        // RuleIteration may still begin at the first start, which is why the starts before the
        // span are counted below.
        const double earliest = from - length;
        ical::RuleIteration iteration(recurrence, firstStart, timeLike(firstStart, earliest - kJumpMargin, zone));
        int before = 0;
        int kept = 0;
        for (;;) {
            icaltimetype next = iteration.next();
            if (icaltime_is_null_time(next))
                break;
            // Conversion to seconds depends on the zone and the date flag, so both are put back to
            // the first start's whatever the iterator returned.
            next.zone = firstStart.zone;
            next.is_date = firstStart.is_date;
            const double seconds = referenceSeconds(next, zone);
            // The starts come in ascending order, so the first at or past `to` ends this rule.
            // With several rules, `to` may already have been lowered by an earlier one.
            if (seconds >= to)
                break;
            if (seconds < earliest) {
                if (++before == VdirCalendarSource::kMaxStartsBeforeWindow) {
                    to = from; // never reached the span: all of it stays unknown
                    break;
                }
                continue;
            }
            // Tested before taking the start, so the one beyond the cap becomes the new end. That
            // start may lie before `from` and merely reach into the span, hence the lower bound.
            if (kept == VdirCalendarSource::kMaxOccurrencesPerSeries) {
                to = std::max(from, seconds); // looked far enough: the rest stays unknown
                break;
            }
            kept += consider(next);
        }
    }
    // A series with dates alone still has its DTSTART as an occurrence. With a rule, DTSTART
    // appears only if the rule or an RDATE yields it.
    if (!hasRule)
        consider(firstStart);
    for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
        // An RDATE holds either a time or a period. Of a period only the start is used; the length
        // remains the master's.
        const icaltimetype start = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        consider(withZone(start, rdate, root));
    }
    std::vector<std::pair<double, icaltimetype>> kept;
    // Starts taken before a later rule lowered `to` may lie beyond it, where the list is
    // incomplete, so they go.
    for (const auto& entry : starts) {
        if (entry.first < to)
            kept.push_back(entry);
    }
    // Rules and dates can name the same moment. The stable sort keeps such entries in the order
    // they were added, so unique keeps the one from the rule over the one from an RDATE.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.erase(std::unique(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               kept.end());
    return kept;
}

// A series cut by the cap, expanded for the window alone (or a cached expansion holding it).
void expandDenseSeries(const ParsedItem::Series& series, icalcomponent* root, const Window& window,
                       std::vector<CalendarEvent>& out)
{
    const ParsedItem::Component& master = *series.master;
    const QByteArray zoneID = window.zone.id();
    auto& cached = series.expansion;
    if (!cached || cached->zoneID != zoneID || window.start < cached->from || window.end > cached->to) {
        // Begins at the window itself, without the days behind it that indexSeries adds, so that
        // the cap is spent on starts the window can use.
        double to = std::max(window.end, window.start + kExpansionAhead);
        auto starts = seriesStarts(series, root, window.start, to, window.zone);
        cached = ParsedItem::Expansion{zoneID, window.start, to, std::move(starts)};
    }
    for (const auto& [seconds, start] : cached->starts) {
        // Starts are ascending, so nothing after this one can lie in the window.
        if (seconds >= window.end)
            break;
        const double end = endSeconds(master, start, seconds, window.zone);
        // The expansion usually covers more than the window, so each occurrence is tested again
        // with its own end.
        if (window.overlaps(seconds, end))
            out.push_back(occurrence(master, seconds, end));
    }
}

// Indexes what needs no expansion: masters that do not repeat, and all overrides, even those whose
// series has no master. It has no time limit, so one pass serves every window in this zone.
ParsedItem::Index indexSingles(const ParsedItem& item, const QTimeZone& zone)
{
    ParsedItem::Index index;
    index.zoneID = zone.id();
    for (const ParsedItem::Series& series : item.series) {
        if (series.master && !series.master->repeats) {
            const auto [start, end] = singleTimes(*series.master, zone);
            index.singles.add(start, end, {&*series.master, false});
        }
        for (const ParsedItem::Component& moved : series.overrides) {
            const auto [start, end] = singleTimes(moved, zone);
            index.singles.add(start, end, {&moved, true});
        }
    }
    index.singles.finish();
    return index;
}

void indexSeries(const ParsedItem& item, const Window& window, ParsedItem::Index& index)
{
    index.series = {};
    index.dense.clear();
    // For a window of day 10, from 864000 to 950400, the span runs from 691200 to 1468800, that is
    // days 8 to 16. Queries for the following days then find their window inside it and expand
    // nothing.
    index.seriesFrom = window.start - kExpansionBehind;
    index.seriesTo = std::max(window.end, window.start + kExpansionAhead);
    for (const ParsedItem::Series& series : item.series) {
        if (!series.master || !series.master->repeats)
            continue;
        const ParsedItem::Component& master = *series.master;
        double to = index.seriesTo;
        auto starts = seriesStarts(series, item.root, index.seriesFrom, to, window.zone);
        // A lowered end means the cap cut this series. Its partial starts are kept as its
        // expansion and not added to the index, since expandDenseSeries will supply the
        // occurrences and they would otherwise appear twice.
        if (to < index.seriesTo) {
            series.expansion = ParsedItem::Expansion{index.zoneID, index.seriesFrom, to, std::move(starts)};
            index.dense.push_back(&series);
            continue;
        }
        for (const auto& [seconds, start] : starts)
            index.series.add(seconds, endSeconds(master, start, seconds, window.zone), {&master, false});
    }
    index.series.finish();
    index.hasSeriesSpan = true;
}

void addItem(const ParsedItem& item, const Window& window, std::vector<CalendarEvent>& out)
{
    // A reference to the cached index inside the const item: building it here changes the cache,
    // so the caller has to hold the lock.
    auto& index = item.index;
    if (!index || index->zoneID != window.zone.id())
        index = indexSingles(item, window.zone);
    // An index just made for a new zone has no series span yet, so this test also rebuilds the
    // series after a change of zone.
    if (item.hasRepeatingSeries
        && (!index->hasSeriesSpan || window.start < index->seriesFrom || window.end > index->seriesTo))
        indexSeries(item, window, *index);
    const auto add = [&](const OccurrenceIndex<ParsedItem::Found>::Entry& entry) {
        const ParsedItem::Component& component = *entry.payload.component;
        out.push_back(occurrence(component, entry.start, entry.end));
        // The start the instance had before it was moved, which ties the occurrence to its place
        // in the series.
        if (entry.payload.moved)
            out.back().recurrenceDate = ReferenceDate{referenceSeconds(component.recurrenceID.value, window.zone)};
    };
    // The occurrences are appended by group, singles before series before dense ones, so the
    // result is not in order of time.
    index->singles.forEachOverlapping(window, add);
    index->series.forEachOverlapping(window, add);
    for (const ParsedItem::Series* series : index->dense)
        expandDenseSeries(*series, item.root, window, out);
}

} // namespace

VdirCalendarSource::VdirCalendarSource(const QString& rootPath) : m_rootPath(rootPath)
{
    // This setting holds for the whole process. With fatal errors on, libical can abort the
    // program over a malformed file, where parseItem means to log and skip it.
    icalerror_set_errors_are_fatal(0);
}

VdirCalendarSource::~VdirCalendarSource() = default;

QString VdirCalendarSource::rootPath() const
{
    std::lock_guard lock(m_mutex);
    return m_rootPath;
}

void VdirCalendarSource::setRootPath(const QString& path)
{
    std::lock_guard lock(m_mutex);
    if (path == m_rootPath)
        return;
    m_rootPath = path;
    // Cached files belong to the old root; the next events() parses everything under the new one.
    m_cache.clear();
}

void VdirCalendarSource::setOwnAddresses(const QStringList& addresses)
{
    std::lock_guard lock(m_mutex);
    if (addresses == m_ownAddresses)
        return;
    m_ownAddresses = addresses;
    // Parsing stores in every participant whether it is the current user, so items parsed with the
    // old addresses have to be read again.
    m_cache.clear();
}

CalendarAccess VdirCalendarSource::access() const
{
    return vdirAccess(rootPath());
}

QStringList VdirCalendarSource::watchedFolders() const
{
    // rootPath() releases the lock on return, so the folders are listed without holding up
    // events().
    const QString root = rootPath();
    if (root.isEmpty())
        return {};
    QStringList folders{root};
    for (const VdirCollection& collection : vdirCollections(root))
        folders << collection.path;
    return folders;
}

std::vector<CalendarEvent> VdirCalendarSource::events(ReferenceDate start, ReferenceDate end, const QTimeZone& zone)
{
    // Held for the whole query, disk reads included, because addItem rewrites the indexes and
    // expansions inside cached items.
    std::lock_guard lock(m_mutex);
    std::vector<CalendarEvent> result;
    if (m_rootPath.isEmpty() || !(start < end))
        return result;
    const Window window{{start.seconds, end.seconds}, zone};
    // Each query gets its own number, which marks the files it met. It is raised before any file
    // is stamped because a stamp of 0 means an entry that was just created.
    ++m_scan;
    for (const VdirCollection& collection : vdirCollections(m_rootPath)) {
        const CalendarInfo calendar{collection.name, collection.title, collection.color};
        for (const VdirItemFile& file : vdirItemFiles(collection.path)) {
            CachedFile& cached = m_cache[file.path];
            // A file is parsed again when it is new or its time or size differs. One that failed
            // keeps its null item, so it is neither retried nor logged again until it changes.
            if (cached.scan == 0 || cached.modified != file.modified || cached.size != file.size) {
                cached.modified = file.modified;
                cached.size = file.size;
                cached.item = parseItem(file.path, collection.name + QLatin1Char('/') + file.name, calendar,
                                        m_ownAddresses);
            }
            cached.scan = m_scan;
            if (cached.item) {
                const std::size_t first = result.size();
                addItem(*cached.item, window, result);
                // The calendar's title and colour may have changed since the file was parsed.
                for (std::size_t index = first; index < result.size(); ++index)
                    result[index].calendar = calendar;
            }
        }
    }
    // Entries without this query's number belong to files that are no longer listed. Removing them
    // frees their parsed trees and keeps the cache to what the root holds.
    for (auto entry = m_cache.begin(); entry != m_cache.end();) {
        if (entry->scan != m_scan)
            entry = m_cache.erase(entry);
        else
            ++entry;
    }
    return result;
}

} // namespace korvel
