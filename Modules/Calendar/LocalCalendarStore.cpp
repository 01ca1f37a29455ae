/*
 * Keeps a selected day, its events and the next event in step with a calendar source. Folder
 * changes, settings, wake, midnight and activation lead to scheduleRefresh(), which posts
 * refreshAuthorizationAndEvents(); navigation by the user goes straight to fullRefresh(). That
 * sets the current moment and perhaps the selection first, then starts one read for the day and
 * one for the next event through query(). The reads run on the worker and their results land in
 * m_events and m_next on the main thread. The connection state gates them: while it is not
 * connected, a reload empties its list instead of reading.
 */
#include "Modules/Calendar/LocalCalendarStore.h"

#include "Core/MainThread.h"
#include "Modules/Calendar/CalendarAgenda.h"
#include "Platform/Calendar/CalendarLog.h"
#include "Platform/StandardLocations.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace korvel {

namespace {

// Seconds the search for the next event looks ahead. Calendar days are worked out by date instead,
// since a day with a clock change is not this long.
constexpr double kDay = 86400;

const char* yesNo(bool value) { return value ? "true" : "false"; }

// Divides as a double to keep the milliseconds: 1500 ms becomes 1.5 s.
ReferenceDate fromDateTime(const QDateTime& dateTime)
{
    return ReferenceDate::fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

// An event without attendees, or with none marked as the current user, does not count as declined.
bool declinedByCurrentUser(const CalendarEvent& event)
{
    return std::any_of(event.attendees.begin(), event.attendees.end(), [](const CalendarParticipant& attendee) {
        return attendee.isCurrentUser && attendee.status == ParticipantStatus::declined;
    });
}

// Accepts the setting as a JSON array of strings or as one string split at commas, semicolons and
// white space: "one, two;three" gives three entries. A missing value or another JSON type gives an
// empty list.
QStringList ownAddresses(const UserDefaults& defaults)
{
    const std::optional<Json> value = defaults.value(QString::fromLatin1(kCalendarOwnAddressesKey));
    QStringList addresses;
    if (!value)
        return addresses;
    if (value->is_array()) {
        for (const Json& entry : *value) {
            if (entry.is_string())
                addresses << QString::fromStdString(entry.get<std::string>()).trimmed();
        }
    } else if (value->is_string()) {
        static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
        addresses = QString::fromStdString(value->get<std::string>()).split(separators, Qt::SkipEmptyParts);
    }
    // An array entry of nothing but spaces is empty after trimming and is dropped here.
    addresses.removeAll(QString());
    return addresses;
}

// What one read of the selected day gives.
struct DayRead {
    std::vector<CalendarEvent> events;
    // Where it stops knowing a series the source cut; none when it knows the whole day.
    std::optional<ReferenceDate> knownUntil;
};

struct SeriesCount {
    int count = 0;
    ReferenceDate last; // the latest start
};

// The occurrences of each series among `events` (ascending by start).
QHash<QString, SeriesCount> seriesCounts(const std::vector<CalendarEvent>& events)
{
    QHash<QString, SeriesCount> counts;
    // Relies on the ascending order: the last assignment for a series is then its latest start.
    // Events with an empty series key are not counted, so they never make a series look cut.
    for (const CalendarEvent& event : events) {
        if (const QString key = calendarSeriesKey(event); !key.isEmpty()) {
            SeriesCount& series = counts[key];
            ++series.count;
            series.last = event.start;
        }
    }
    return counts;
}

// The count alone cannot tell a series that ends exactly at the limit from one cut there, so both
// are treated as cut.
bool isCut(const SeriesCount& series) { return series.count >= CalendarSource::kMaxOccurrencesPerSeries; }

// The day's events by start. Today, a series the source cut (it gave as many occurrences as
// one query gives, from the day's start) is read from now on instead, so that its occurrences
// under way and next are among them.
DayRead readDay(CalendarSource& source, ReferenceDate start, ReferenceDate end, ReferenceDate now,
                const QTimeZone& zone)
{
    const auto byStart = [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; };
    DayRead read{source.events(start, end, zone), std::nullopt};
    // Sorted before counting because seriesCounts() needs the order; the stable sort keeps events
    // with equal starts in the order the source gave them.
    std::stable_sort(read.events.begin(), read.events.end(), byStart);
    const QHash<QString, SeriesCount> day = seriesCounts(read.events);
    // One query is enough when now lies outside the day or exactly at its start, or when no series
    // reached the limit.
    if (!(start < now && now < end) || std::none_of(day.cbegin(), day.cend(), isCut))
        return read;
    std::vector<CalendarEvent> later = source.events(now, end, zone);
    std::stable_sort(later.begin(), later.end(), byStart);
    const QHash<QString, SeriesCount> fromNow = seriesCounts(later);
    // A series is swapped only if it was cut in the whole-day read and still has occurrences from
    // now on. A cut series with none left keeps its earlier ones, and an event without a series
    // key stays as first read.
    const auto readFromNow = [&](const CalendarEvent& event) {
        const QString key = calendarSeriesKey(event);
        return fromNow.contains(key) && isCut(day.value(key));
    };
    // Removes the early occurrences before the later ones go in, as the same test matches both. If
    // the limit were 3 and a series started every hour from 1:00, the day's read would hold 1:00
    // to 3:00; at 4:30 those give way to the occurrences read from 4:30 on.
    std::erase_if(read.events, readFromNow);
    for (CalendarEvent& event : later) {
        if (readFromNow(event))
            read.events.push_back(std::move(event));
    }
    std::stable_sort(read.events.begin(), read.events.end(), byStart);
    // One cut again from now is known up to its last start read.
    for (auto series = fromNow.cbegin(); series != fromNow.cend(); ++series) {
        // The earliest limit wins: two series cut again, with last starts at 14:00 and 16:00,
        // leave the day known until 14:00.
        if (isCut(series.value()) && isCut(day.value(series.key()))
            && (!read.knownUntil || series.value().last < *read.knownUntil))
            read.knownUntil = series.value().last;
    }
    return read;
}

} // namespace

LocalCalendarStore::LocalCalendarStore(CalendarStoreParts parts, ReferenceDate now, QObject* parent)
    : CalendarAgendaStore(parent), m_parts(std::move(parts)), m_zone(m_parts.zone), m_now(now)
{
    m_selectedDate = startOfDay(now);
    // The order matters: the source needs its folder before its access is asked, and the state
    // must be set before fullRefresh(), whose reloads check isConnected().
    applyFolderSetting();
    const int status = accessStatus();
    m_state = CalendarConnectionState::atCreation(status);
    qCInfo(lcCalendar, "Authorization at launch: %d, connected: %s", status, yesNo(isConnected()));
    if (isConnected())
        fullRefresh(now);

    connect(m_parts.watch.get(), &CalendarFolderWatch::changed, this, &LocalCalendarStore::scheduleRefresh);
    connect(&m_parts.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // The source takes the new setting at once, while the lists follow with the posted
        // refresh.
        if (key == QLatin1String(kCalendarFolderKey) || key == QLatin1String(kCalendarOwnAddressesKey)) {
            applyFolderSetting();
            scheduleRefresh();
        }
    });
    if (m_parts.sleep) {
        QPointer<LocalCalendarStore> self(this);
        m_sleepWatch = m_parts.sleep->watchSleep([self](bool goingToSleep) {
            if (goingToSleep)
                return;
            // Called on the watch's thread; the store may be gone by the time the call runs.
            postToMainThread([self] {
                if (self) {
                    // The delay was worked out before the sleep, so it is computed again from the
                    // clock.
                    self->armMidnight();
                    self->scheduleRefresh();
                }
            });
        });
    }
    armMidnight();
}

LocalCalendarStore::~LocalCalendarStore()
{
    // Joins the watch's thread before the store's members go.
    m_sleepWatch.reset();
}

QString LocalCalendarStore::defaultRootPath()
{
    return dataHomeDirectory() + QStringLiteral("/calendars");
}

std::optional<CalendarUpcomingEvent> LocalCalendarStore::nextEvent() const
{
    if (!m_next)
        return std::nullopt;
    // The item identifier fills both fields, so eventIdentifier is set for every event returned
    // here.
    return CalendarUpcomingEvent{m_next->itemIdentifier, m_next->itemIdentifier, m_next->start};
}

void LocalCalendarStore::setFocusRequest(std::optional<CalendarEventFocus> request)
{
    // Signals even when the request equals the last one, so asking for the same event twice is
    // noticed twice.
    m_focusRequest = std::move(request);
    emit focusRequestChanged();
}

// Own addresses are handed over on each call, the root path only when it differs. An unset folder
// counts as an empty path.
void applyCalendarSettings(const UserDefaults& defaults, CalendarSource& source)
{
    const QString path = defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString());
    source.setOwnAddresses(ownAddresses(defaults));
    if (path != source.rootPath())
        source.setRootPath(path);
}

void LocalCalendarStore::applyFolderSetting()
{
    // Compared before the settings are applied; afterwards the two paths would match and a move
    // would go unnoticed.
    const bool moved = m_parts.defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString())
                       != m_parts.source->rootPath();
    applyCalendarSettings(m_parts.defaults, *m_parts.source);
    // The folder may have appeared since; the queries that follow read it once it is watched.
    if (moved || !m_parts.source->rootPath().isEmpty())
        m_parts.watch->watch(m_parts.source->rootPath(), &m_worker);
}

int LocalCalendarStore::accessStatus()
{
    return int(m_parts.source->access());
}

ReferenceDate LocalCalendarStore::startOfDay(ReferenceDate date) const
{
    // Goes through the date in the zone, so where a clock change skips midnight the day starts at
    // its first existing moment, such as 01:00.
    return fromDateTime(date.toDateTime().toTimeZone(m_zone).date().startOfDay(m_zone));
}

bool LocalCalendarStore::sameDay(ReferenceDate a, ReferenceDate b) const
{
    // Compares dates, not distance: 23:30 and 00:30 are an hour apart but on different days.
    return a.toDateTime().toTimeZone(m_zone).date() == b.toDateTime().toTimeZone(m_zone).date();
}

void LocalCalendarStore::setState(CalendarConnectionState state)
{
    m_state = std::move(state);
    emit connectionStateChanged();
}

void LocalCalendarStore::clearLists()
{
    m_dayQueries.advance(); // drops the results of queries still under way
    m_nextQueries.advance();
    m_events.clear();
    m_dayKnownUntil.reset();
    emit eventsChanged();
    m_next.reset();
    emit nextEventChanged();
}

void LocalCalendarStore::setSelectedDate(ReferenceDate date)
{
    m_selectedDate = date;
    emit selectedDateChanged();
}

void LocalCalendarStore::fullRefresh(ReferenceDate now)
{
    // Must come first: it sets m_now, which the day's read captures, and may move the selection to
    // today, which decides the day to read.
    updateCurrentDate(now);
    reloadSelectedDayEvents();
    reloadUpcomingEvent(now);
}

void LocalCalendarStore::refreshAuthorizationAndEvents(ReferenceDate now)
{
    applyFolderSetting();
    const int status = accessStatus();
    CalendarConnectionState next = CalendarConnectionState::onRefresh(m_state, status);
    // Only a change is logged, though the state is set and signalled either way. The log reads
    // `next` before it is moved from.
    if (next != m_state)
        qCInfo(lcCalendar, "Authorization refreshed: %d, connected: %s", status,
               yesNo(next.value == CalendarConnectionState::Case::connected));
    setState(std::move(next));
    fullRefresh(now);
}

void LocalCalendarStore::connectCalendar()
{
    using Case = CalendarConnectionState::Case;
    // A call while connecting ends here and so opens no second chooser.
    if (m_state.value == Case::connecting)
        return;
    const int status = accessStatus();
    if (status == int(CalendarAccess::notDetermined)) {
        setState(CalendarConnectionState::of(Case::connecting));
        chooseFolder([this](bool chosen) { requestAnswered(chosen); });
        return;
    }
    if (status == int(CalendarAccess::fullAccess)) {
        setState(CalendarConnectionState::of(Case::connected));
        fullRefresh(m_parts.clock.now());
        return;
    }
    // With any other status there is nothing to ask or read: the state takes the status and both
    // lists are emptied.
    setState(CalendarConnectionState::atCreation(status));
    clearLists();
}

void LocalCalendarStore::requestAnswered(bool chosen)
{
    // The chosen path has just been stored in the settings; the source must take it before its
    // access is asked.
    applyFolderSetting();
    const int status = accessStatus();
    // Needs both: dismissing the chooser grants nothing even if a folder is readable, and neither
    // does choosing one without full access.
    const bool granted = chosen && status == int(CalendarAccess::fullAccess);
    qCInfo(lcCalendar, "Authorization request completed: granted: %s, status: %d", yesNo(granted), status);
    setState(CalendarConnectionState::afterRequest(granted, status));
    fullRefresh(m_parts.clock.now());
}

void LocalCalendarStore::openCalendarSettings()
{
    // Dismissing the chooser changes nothing. Choosing the folder already set still refreshes, and
    // a refresh the settings signal has posted absorbs this one.
    chooseFolder([this](bool chosen) {
        if (chosen)
            scheduleRefresh();
    });
}

void LocalCalendarStore::chooseFolder(std::function<void(bool chosen)> then)
{
    const QString current = m_parts.defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString());
    QPointer<LocalCalendarStore> self(this);
    m_parts.folderChooser->chooseFolder(
        QCoreApplication::translate("CalendarStore", "Choose the folder of your calendars"),
        current.isEmpty() ? defaultRootPath() : current,
        [self, then = std::move(then)](std::optional<QString> path) {
            // The answer is applied on a later turn, whatever thread or moment it came in.
            postToMainThread([self, then, path] {
                // The callbacks passed as `then` capture the bare store, so they must not run once
                // it is gone.
                if (!self)
                    return;
                // Stored before `then` runs, because requestAnswered() reads the setting back. A
                // dismissed chooser leaves it alone and passes false.
                if (path)
                    self->m_parts.defaults.setString(QString::fromLatin1(kCalendarFolderKey), *path);
                then(path.has_value());
            });
        });
}

void LocalCalendarStore::showWeek(int offset)
{
    // Keeps the weekday: an offset of -1 from Wednesday the 14th gives Wednesday the 7th. Widening
    // before the multiplication keeps a large offset from overflowing int; a result outside the
    // date range leaves the selection as it is.
    const QDate moved = m_selectedDate.toDateTime().toTimeZone(m_zone).date().addDays(qint64(offset) * 7);
    if (!moved.isValid())
        return;
    const ReferenceDate now = m_parts.clock.now();
    const ReferenceDate day = fromDateTime(moved.startOfDay(m_zone));
    // Set before fullRefresh(), or updateCurrentDate() would pull the selection straight back to
    // today.
    m_followsToday = sameDay(day, now);
    setSelectedDate(day);
    fullRefresh(now);
}

void LocalCalendarStore::showToday()
{
    // The selection itself moves inside fullRefresh(), where updateCurrentDate() sees this flag.
    m_followsToday = true;
    fullRefresh(m_parts.clock.now());
}

void LocalCalendarStore::selectDay(ReferenceDate day)
{
    const ReferenceDate now = m_parts.clock.now();
    // Picking today resumes following, so the selection moves on with the date after midnight.
    m_followsToday = sameDay(day, now);
    setSelectedDate(startOfDay(day));
    fullRefresh(now);
}

std::vector<ReferenceDate> LocalCalendarStore::daysInSelectedWeek() const
{
    const QDate selected = m_selectedDate.toDateTime().toTimeZone(m_zone).date();
    // Days to step back to the first weekday; adding 7 keeps the remainder from being negative.
    // For a Wednesday (3) and a week from Monday (1) it is 2, for a week from Sunday (7) it is 3.
    const int back = (selected.dayOfWeek() - int(m_parts.firstWeekday) + 7) % 7;
    const QDate first = selected.addDays(-back);
    std::vector<ReferenceDate> days;
    for (int offset = 0; offset < 7; ++offset)
        days.push_back(fromDateTime(first.addDays(offset).startOfDay(m_zone)));
    return days;
}

void LocalCalendarStore::focus(const CalendarEventFocus& event, ReferenceDate now)
{
    if (!sameDay(event.start, m_selectedDate)) {
        m_followsToday = sameDay(event.start, now);
        setSelectedDate(startOfDay(event.start));
        fullRefresh(now);
    }
    // Comes last, so a listener finds the event's day already selected, though that day's events
    // may still be on their way.
    setFocusRequest(event);
}

bool LocalCalendarStore::updateCurrentDate(ReferenceDate now)
{
    m_now = now;
    emit nowChanged();
    const ReferenceDate today = startOfDay(now);
    // Returns true without reading anything; the caller then reloads the lists, as fullRefresh()
    // does.
    if (m_followsToday && m_selectedDate != today) {
        setSelectedDate(today);
        return true;
    }
    if (m_dayKnownUntil && !(now < *m_dayKnownUntil)) {
        // Cleared first, so further calls before the result arrives do not each start another
        // read. The new result sets it again if needed.
        m_dayKnownUntil.reset();
        reloadSelectedDayEvents();
    }
    return false;
}

template <typename Read, typename Apply>
void LocalCalendarStore::query(RevisionCounter& revisions, Read read, Apply apply)
{
    using T = std::invoke_result_t<Read>;
    // Advancing makes the result of any earlier query on this counter stale. The counter is
    // captured by reference, so it has to be a member that outlives the query.
    const RevisionCounter::Revision revision = revisions.advance();
    // Signals only when the count leaves or reaches zero: a day read and a next-event read
    // together go 1, 2, 1, 0 and signal twice.
    if (m_pendingQueries++ == 0)
        emit loadingChanged();
    m_worker.run(std::move(read), this,
                 [this, &revisions, revision, apply = std::move(apply)](Outcome<T> outcome) mutable {
                     // A failed read leaves the list as it was.
                     if (revisions.isCurrent(revision) && outcome.ok())
                         apply(std::move(outcome.get()));
                     // Counts down for stale and failed queries too, or loading would never end.
                     if (--m_pendingQueries == 0)
                         emit loadingChanged();
                 });
}

void LocalCalendarStore::reloadSelectedDayEvents()
{
    if (!isConnected()) {
        clearLists();
        return;
    }
    const QDate day = m_selectedDate.toDateTime().toTimeZone(m_zone).date();
    // The day ends where the next date starts, which gives 23 or 25 hours around a clock change.
    const QDate next = day.addDays(1);
    if (!next.isValid())
        return;
    const ReferenceDate start = startOfDay(m_selectedDate);
    const ReferenceDate end = fromDateTime(next.startOfDay(m_zone));
    // The read takes copies of the times and the zone, as m_now and m_zone may change on the main
    // thread while it runs.
    CalendarSource* source = m_parts.source.get();
    query(
        m_dayQueries, [source, start, end, now = m_now, zone = m_zone] { return readDay(*source, start, end, now, zone); },
        [this](DayRead read) {
            m_events = std::move(read.events);
            m_dayKnownUntil = read.knownUntil;
            emit eventsChanged();
            qCInfo(lcCalendar, "Selected-day query completed: %d events", int(m_events.size()));
        });
}

void LocalCalendarStore::reloadUpcomingEvent(ReferenceDate now)
{
    if (!isConnected()) {
        // Makes a query under way stale, so it cannot bring back an event after the list is
        // emptied.
        m_nextQueries.advance();
        m_next.reset();
        emit nextEventChanged();
        return;
    }
    const ReferenceDate end = now.addingSeconds(kDay);
    CalendarSource* source = m_parts.source.get();
    query(
        m_nextQueries,
        [source, now, end, zone = m_zone] {
            std::optional<CalendarEvent> next;
            for (CalendarEvent& event : source->events(now, end, zone)) {
                // Events already under way are skipped. The window is half open: a start exactly
                // at now counts, one exactly 24 hours later does not.
                if (event.isAllDay || event.isCancelled || event.start < now || !(event.start < end)
                    || declinedByCurrentUser(event))
                    continue;
                // The strict comparison keeps the first of several events with the same start.
                if (!next || event.start < next->start)
                    next = std::move(event);
            }
            return next;
        },
        [this](std::optional<CalendarEvent> next) {
            m_next = std::move(next);
            emit nextEventChanged();
        });
}

void LocalCalendarStore::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        scheduleRefresh();
}

void LocalCalendarStore::setTimeZone(const QTimeZone& zone)
{
    m_zone = zone;
    // Midnight falls at another moment in the new zone. If the selection follows today, the
    // refresh moves it to the new zone's date.
    armMidnight();
    scheduleRefresh();
}

void LocalCalendarStore::scheduleRefresh()
{
    // Several triggers before the posted call runs share one refresh.
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    postTo(this, [this] {
        // Cleared before the refresh, so a trigger raised while it runs posts another one.
        m_refreshPosted = false;
        refreshAuthorizationAndEvents(m_parts.clock.now());
    });
}

void LocalCalendarStore::armMidnight()
{
    const ReferenceDate now = m_parts.clock.now();
    // Counted by date, not by adding 24 hours. At 23:59:50 midnight is 10 seconds off and the
    // delay becomes 10.5 seconds.
    const QDate tomorrow = now.toDateTime().toTimeZone(m_zone).date().addDays(1);
    const ReferenceDate midnight = fromDateTime(tomorrow.startOfDay(m_zone));
    // A little past midnight, so the refresh reads the new day.
    const double delay = std::max(midnight.secondsSince(now), 0.0) + 0.5;
    m_midnight = m_parts.scheduler.after(seconds(delay), [this] {
        // Each firing arms the timer for the following midnight.
        armMidnight();
        scheduleRefresh();
    });
}

} // namespace korvel

#include "moc_LocalCalendarStore.cpp"
