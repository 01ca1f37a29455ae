/*
 * Turns the calendar store's state into the texts, maps and row models that the agenda view binds
 * to. Changes to the store, accent, locale or open detail lead to update(), which recomputes the
 * day, refills both row models and then emits changed. The getters read the cached m_day and
 * m_detailEvent, so they answer for the last update. m_identities mirrors the store's events by
 * index and links the open detail's id to its event.
 */
#include "Modules/Calendar/CalendarAgendaModel.h"

#include "Core/FollowedObject.h"
#include "Core/Text/DrawnText.h"
#include "Modules/Calendar/CalendarAgendaText.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Rendering/Design/Tokens/DockColors.h"

#include <cmath>

namespace korvel {

namespace {

// Keeps the order and length of the events; computeDay() relies on that to turn a position in this
// list into an event.
QStringList identitiesOf(const std::vector<CalendarEvent>& events)
{
    QStringList identities;
    for (const CalendarEvent& event : events)
        identities << eventIdentity(event);
    return identities;
}

} // namespace

CalendarAgendaModel::CalendarAgendaModel(QObject* parent) : QObject(parent), m_accent(Color::dockMint()) {}

void CalendarAgendaModel::update()
{
    // Before `changed`: a signal notifies QML's bindings ahead of its connections.
    computeDay();
    // The timeline is built from m_day, so it must follow computeDay(); the days are read from the
    // store directly.
    publishDays();
    publishTimeline();
    emit changed();
}

void CalendarAgendaModel::setStore(CalendarAgendaStore* store)
{
    if (!replaceFollowed(m_store, store, this))
        return;
    if (m_store) {
        // The first appearance takes the identities as they are and closes nothing.
        m_identities = identitiesOf(m_store->events());
        connect(m_store, &CalendarStore::connectionStateChanged, this, &CalendarAgendaModel::update);
        connect(m_store, &CalendarAgendaStore::selectedDateChanged, this, &CalendarAgendaModel::update);
        connect(m_store, &CalendarAgendaStore::nowChanged, this, &CalendarAgendaModel::update);
        // Only this signal takes the longer way, which refreshes m_identities and closes a detail
        // whose event is gone.
        connect(m_store, &CalendarStore::eventsChanged, this, &CalendarAgendaModel::updateFromEvents);
        connect(m_store, &CalendarAgendaStore::focusRequestChanged, this, &CalendarAgendaModel::openFocusedEvent);
    }
    emit storeChanged();
    update();
    // A request made before this store was attached sends no further signal, so it is looked for
    // once here.
    openFocusedEvent();
}

void CalendarAgendaModel::setAccent(const QColor& accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    emit accentChanged();
    // The timeline rows carry finished colours mixed from the accent, so they have to be rebuilt.
    update();
}

void CalendarAgendaModel::setDetailId(const QString& id)
{
    if (id == m_detailId)
        return;
    m_detailId = id;
    emit detailIdChanged();
    update();
}

// The locale's name is part of m_dayTextsKey, so a different one makes publishDays() format the
// week's texts afresh.
void CalendarAgendaModel::setLocale(const QLocale& locale)
{
    m_locale = locale;
    update();
}

// An edit that keeps the identities leaves the detail open and just refreshes what it shows.
void CalendarAgendaModel::updateFromEvents()
{
    const QStringList identities = identitiesOf(m_store->events());
    if (identities != m_identities) {
        // Stored before the detail is closed, because setDetailId() runs update(), and
        // computeDay() then needs identities that fit the new events.
        m_identities = identities;
        if (!m_detailId.isEmpty() && !identities.contains(m_detailId)) {
            setDetailId({});
            // Sent only here, after the id is cleared, so a listener can tell this from a detail
            // closed through setDetailId().
            emit detailClosedByChange();
        }
    }
    update();
    // A request may have been waiting for its event to arrive.
    openFocusedEvent();
}

void CalendarAgendaModel::showDetail(const QString& identity) { setDetailId(identity); }

// Opens the event the store was asked to focus. If none matches, the request stays in place and is
// tried again when the events change.
void CalendarAgendaModel::openFocusedEvent()
{
    if (!m_store || !m_store->focusRequest())
        return;
    // A copy, since the store's own request is cleared below.
    const CalendarEventFocus request = *m_store->focusRequest();
    for (const CalendarEvent& event : m_store->events()) {
        if (request.matches(event)) {
            // Cleared before the detail opens, so a nested call set off by the change finds no
            // request and returns.
            m_store->setFocusRequest(std::nullopt);
            setDetailId(eventIdentity(event));
            return;
        }
    }
}

void CalendarAgendaModel::selectDay(int index)
{
    if (!m_store)
        return;
    const std::vector<ReferenceDate> week = m_store->daysInSelectedWeek();
    // The index comes from the caller and may lie outside the week; such a value is ignored.
    if (index >= 0 && index < int(week.size()))
        m_store->selectDay(week[index]);
}

void CalendarAgendaModel::showWeek(int offset)
{
    if (m_store)
        m_store->showWeek(offset);
}

void CalendarAgendaModel::showToday()
{
    if (m_store)
        m_store->showToday();
}

void CalendarAgendaModel::connectOrOpenSettings()
{
    if (!m_store)
        return;
    // After a denial the button leads to the settings instead of trying to connect again.
    if (m_store->connectionState().value == CalendarConnectionState::Case::denied)
        m_store->openCalendarSettings();
    else
        m_store->connectCalendar();
}

void CalendarAgendaModel::computeDay()
{
    // Both are emptied first, so without a store the getters fall back to empty results.
    m_day.reset();
    m_detailEvent.reset();
    if (!m_store)
        return;
    m_day.emplace(m_store->events(), m_store->selectedDate(), m_store->timeZone(), m_store->now());
    if (m_detailId.isEmpty())
        return;
    const int index = m_identities.indexOf(m_detailId);
    // The upper bound matters when the store's list has become shorter than m_identities before
    // updateFromEvents() has run.
    if (index >= 0 && index < int(m_store->events().size()))
        m_detailEvent = m_store->events()[std::size_t(index)];
}

// Empty while the requested id has no event, unlike m_detailId, which keeps the id.
QString CalendarAgendaModel::detailEventIdentity() const { return m_detailEvent ? m_detailId : QString(); }

QVariantMap CalendarAgendaModel::detail() const
{
    const std::optional<CalendarEvent>& event = m_detailEvent;
    // computeDay() fills m_detailEvent only when there is a store, and the zone below is read from
    // that store.
    if (!event)
        return {};
    const QTimeZone& zone = m_store->timeZone();
    QVariantList attendees;
    for (const CalendarParticipant& attendee : event->attendees)
        attendees << QVariantMap{{QStringLiteral("name"), participantName(attendee)},
                                 {QStringLiteral("isCurrentUser"), attendee.isCurrentUser}};
    const std::optional<QUrl> link = eventLink(*event);
    // Missing parts become empty strings, so the map has the same keys for each event. The link is
    // fully encoded, which keeps its percent escapes intact as text.
    return {
        {QStringLiteral("identity"), eventIdentity(*event)},
        {QStringLiteral("calendarTitle"), calendarTitle(*event)},
        {QStringLiteral("calendarColor"), calendarColor(*event, Color::dockSecondary())},
        {QStringLiteral("title"), eventTitle(*event)},
        {QStringLiteral("when"), detailDate(*event, m_locale, zone)},
        {QStringLiteral("where"), drawnText(trimmedText(event->location))},
        {QStringLiteral("organizer"), event->organizer ? participantName(*event->organizer) : QString()},
        {QStringLiteral("link"), link ? link->toString(QUrl::FullyEncoded) : QString()},
        {QStringLiteral("isMeetingLink"), link && isMeetingLink(*link)},
        {QStringLiteral("attendees"), attendees},
        {QStringLiteral("attendeeCount"), QString::number(event->attendees.size())},
        {QStringLiteral("notes"), drawnText(trimmedText(event->notes))},
    };
}

bool CalendarAgendaModel::connected() const { return m_store && m_store->isConnected(); }

bool CalendarAgendaModel::connecting() const
{
    return m_store && m_store->connectionState().value == CalendarConnectionState::Case::connecting;
}

QString CalendarAgendaModel::connectionExplanation() const
{
    // The namespace is spelled out because this method hides the free function of the same name.
    // Without a store the text is that of a default connection state.
    return korvel::connectionExplanation(m_store ? m_store->connectionState() : CalendarConnectionState());
}

QString CalendarAgendaModel::connectionButtonTitle() const
{
    return korvel::connectionButtonTitle(m_store ? m_store->connectionState() : CalendarConnectionState());
}

QString CalendarAgendaModel::weekdayText() const
{
    return m_store ? formatted(m_store->selectedDate(), QStringLiteral("EEEE"), m_locale, m_store->timeZone())
                   : QString();
}

QString CalendarAgendaModel::dateText() const
{
    return m_store ? formatted(m_store->selectedDate(), QStringLiteral("MMMMd"), m_locale, m_store->timeZone())
                   : QString();
}

void CalendarAgendaModel::publishDays()
{
    // Stays empty without a store, which clears the strip.
    std::vector<AgendaDay> days;
    if (m_store) {
        const QTimeZone& zone = m_store->timeZone();
        // A day's texts follow from the day, the locale and the zone alone, and formatting them
        // is the costly part of the clock's refresh: the shown days keep theirs.
        const QString textsKey = m_locale.name() + QLatin1Char(' ') + QString::fromLatin1(zone.id());
        // Compared before the new key is stored. The key joins locale and zone, as in "en_GB
        // Europe/London", so a change of either drops the kept texts.
        const bool keepTexts = textsKey == m_dayTextsKey;
        m_dayTextsKey = textsKey;
        for (const ReferenceDate day : m_store->daysInSelectedWeek()) {
            // This number is the row's key, so the lookup below and the stored row must round
            // alike. Rounding down also holds before 2001, where seconds are negative: -0.5
            // becomes -1.
            const qint64 start = qint64(std::floor(day.seconds));
            const bool selected = isSameDay(day, m_store->selectedDate(), zone);
            const bool today = isSameDay(day, m_store->now(), zone);
            // Looks among the days published last time; those of another week are not found and
            // get formatted.
            const int known = keepTexts ? m_days.rowOf(start) : -1;
            if (known >= 0) {
                // Works on a copy: only the two marks can differ, and the row model takes the
                // result through setDays().
                AgendaDay kept = m_days.rows()[size_t(known)];
                kept.selected = selected;
                kept.today = today;
                days.push_back(std::move(kept));
                continue;
            }
            // Five letters ask for the narrow weekday, such as "M"; the long form with month and
            // year is the accessible name.
            days.push_back({start, formatted(day, QStringLiteral("EEEEE"), m_locale, zone),
                            formatted(day, QStringLiteral("d"), m_locale, zone),
                            formatted(day, QStringLiteral("EEEEMMMMdyyyy"), m_locale, zone), selected, today});
        }
    }
    m_days.setDays(std::move(days));
}

QVariantMap CalendarAgendaModel::featured() const
{
    const std::optional<CalendarAgenda>& day = m_day;
    // An empty map tells the view that there is nothing to feature.
    if (!day || !day->featuredEvent)
        return {};
    const CalendarEvent& event = *day->featuredEvent;
    const QTimeZone& zone = m_store->timeZone();
    return {
        {QStringLiteral("identity"), eventIdentity(event)},
        {QStringLiteral("label"), featuredLabel(event, m_store->selectedDate(), m_store->now(), zone)},
        {QStringLiteral("calendarTitle"), calendarTitle(event)},
        {QStringLiteral("calendarColor"), calendarColor(event, Color::dockSecondary())},
        {QStringLiteral("title"), eventTitle(event)},
        {QStringLiteral("time"), eventTime(event, m_locale, zone)},
        {QStringLiteral("location"), eventLocation(event)},
    };
}

QString CalendarAgendaModel::emptyDaySentence() const
{
    const std::optional<CalendarAgenda>& day = m_day;
    if (!day)
        return {};
    return korvel::emptyDaySentence(day->isFinishedToday, m_store->selectedDate(), m_locale, m_store->timeZone());
}

QString CalendarAgendaModel::eventsCountText() const
{
    const std::optional<CalendarAgenda>& day = m_day;
    // Counts schedule rows, so a folded series adds one however often it occurs.
    return day ? korvel::eventsCountText(int(day->scheduleEvents.size())) : QString();
}

void CalendarAgendaModel::publishTimeline()
{
    const std::optional<CalendarAgenda>& day = m_day;
    if (!day) {
        m_timeline.setRows({});
        return;
    }
    const QTimeZone& zone = m_store->timeZone();
    // The identity stays empty, and it is also the row's key. That works because nowPosition holds
    // one index, so at most one such row is added.
    const auto nowRow = [&](bool first, bool last) {
        AgendaTimelineRow row;
        row.isNow = true;
        row.time = shortTime(m_store->now(), m_locale, zone);
        row.first = first;
        row.last = last;
        return row;
    };
    // One entry per scheduled event, read below with the same index as the events and repetitions.
    const std::vector<TimelineRowFlags> flags = timelineRowFlags(*day, m_store->now());
    const int count = int(day->scheduleEvents.size());
    std::vector<AgendaTimelineRow> rows;
    for (int index = 0; index < count; ++index) {
        // An unset position equals no index, so no row is added then. With two all-day events and
        // position 2, the now row precedes the first timed event and is marked first.
        if (day->nowPosition == index)
            rows.push_back(nowRow(index == day->allDayCount, false));
        const CalendarEvent& event = day->scheduleEvents[index];
        const TimelineRowFlags& flag = flags[index];
        const TimelineRowColors colors = timelineRowColors(flag, event, m_accent);
        // Filled by position, so the values must follow the field order of AgendaTimelineRow. The
        // line is left out for all-day events and for a row that is both first and last.
        rows.push_back({eventIdentity(event), false,
                        event.isAllDay ? eventTime(event) : shortTime(event.start, m_locale, zone), eventTitle(event),
                        timelineDetail(event, flag.showsProgress(), day->repetitions[std::size_t(index)]),
                        eventLocation(event),
                        !event.isAllDay && !(flag.first && flag.last), flag.first, flag.last, colors.time,
                        colors.line, colors.dot, colors.title, colors.detail});
    }
    // The loop ends at count - 1, so a now row after the last event has to be added here.
    if (day->nowPosition == count)
        rows.push_back(nowRow(false, true));
    m_timeline.setRows(std::move(rows));
}

} // namespace korvel

#include "moc_CalendarAgendaModel.cpp"
