#pragma once
// The agenda store on the calendar folders of this computer: the selected day and its
// events, the next event of the coming 24 hours, calendar access and a pending request to
// open one event. Read only; main thread only (other threads may read through `source()`).
// The calendar files are read on a worker thread: each query's result arrives on a later turn
// of the main loop, and one overtaken by a newer query of the same list is dropped. The folder
// watch handed to it walks the folders off the main thread.
//
// Access: undecided until a folder is chosen ("calendarFolder"), full while that folder is
// readable, denied when it is missing or unreadable. Refreshes follow the folder watcher, the
// application becoming active, the next local midnight (re-armed after wake and after a
// time-zone change) and the settings; each runs on a later turn of the main loop.

#include "Core/Clock.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"
#include "Core/UserDefaults.h"
#include "Modules/Calendar/CalendarAgendaStore.h"
#include "Modules/Calendar/CalendarConnectionState.h"
#include "Platform/Calendar/CalendarFolderWatch.h"
#include "Platform/Calendar/CalendarSource.h"
#include "Platform/FileChooser/FolderChooser.h"
#include "Platform/SystemSleep/SystemSleep.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace korvel {

// The settings keys of the calendar.
inline constexpr char kCalendarFolderKey[] = "calendarFolder";
inline constexpr char kCalendarOwnAddressesKey[] = "calendarOwnAddresses";

// Points `source` at the calendar folder and own addresses the settings name.
void applyCalendarSettings(const UserDefaults& defaults, CalendarSource& source);

// What the store reads and watches; it owns the source, the watch of its folders, the chooser
// and the sleep watcher.
struct CalendarStoreParts {
    std::unique_ptr<CalendarSource> source;
    std::unique_ptr<CalendarFolderWatch> watch;
    std::unique_ptr<FolderChooser> folderChooser;
    std::unique_ptr<SystemSleep> sleep;
    UserDefaults& defaults;
    const Clock& clock;
    Scheduler& scheduler;
    // The calendar: its time zone and the first day of its week.
    QTimeZone zone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstWeekday = Qt::Monday;
};

class LocalCalendarStore final : public CalendarAgendaStore {
    Q_OBJECT
    Q_PROPERTY(int connectionCase READ connectionCase NOTIFY connectionStateChanged)
    Q_PROPERTY(QString connectionMessage READ connectionMessage NOTIFY connectionStateChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDateTime NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime now READ nowDateTime NOTIFY nowChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
public:
    LocalCalendarStore(CalendarStoreParts parts, ReferenceDate now, QObject* parent = nullptr);
    ~LocalCalendarStore() override;

    // The default calendar root: $XDG_DATA_HOME/calendars.
    static QString defaultRootPath();

    bool isConnected() const override { return m_state.value == CalendarConnectionState::Case::connected; }
    const CalendarConnectionState& connectionState() const override { return m_state; }
    int connectionCase() const { return int(m_state.value); }
    QString connectionMessage() const { return m_state.message; }
    ReferenceDate selectedDate() const override { return m_selectedDate; }
    ReferenceDate now() const override { return m_now; }
    QDateTime selectedDateTime() const { return m_selectedDate.toDateTime().toTimeZone(m_zone); }
    QDateTime nowDateTime() const { return m_now.toDateTime().toTimeZone(m_zone); }
    // The selected day's events by start. A series with more occurrences than one query gives
    // (CalendarSource::kMaxOccurrencesPerSeries) is there from its first on, or today from the
    // one under way on.
    const std::vector<CalendarEvent>& events() const override { return m_events; }
    // A query of the day or of the next event is under way: the lists may still be those of
    // before it, and change when it completes.
    bool isLoading() const { return m_pendingQueries > 0; }
    const std::optional<CalendarEvent>& nextCalendarEvent() const { return m_next; }
    std::optional<CalendarUpcomingEvent> nextEvent() const override;
    const std::optional<CalendarEventFocus>& focusRequest() const override { return m_focusRequest; }
    void setFocusRequest(std::optional<CalendarEventFocus> request) override;
    const QTimeZone& timeZone() const override { return m_zone; }
    CalendarSource& source() const { return *m_parts.source; }

    void refreshAuthorizationAndEvents(ReferenceDate now) override;
    // Asks for a calendar folder while access is undecided, else applies the access status.
    void connectCalendar() override;
    // Lets the user choose another calendar folder; changes no state by itself.
    void openCalendarSettings() override;
    Q_INVOKABLE void showWeek(int offset) override;
    Q_INVOKABLE void showToday() override;
    void selectDay(ReferenceDate day) override;
    std::vector<ReferenceDate> daysInSelectedWeek() const override;
    void focus(const CalendarEventFocus& event, ReferenceDate now) override;
    // Also reads the day again once now passes the last occurrence it holds of a series it cut.
    bool updateCurrentDate(ReferenceDate now) override;
    void reloadSelectedDayEvents() override;
    void reloadUpcomingEvent(ReferenceDate now) override;

    // Triggers from outside: each refreshes on a later turn of the main loop. The application
    // refreshes when it becomes active.
    void applicationStateChanged(Qt::ApplicationState state);
    // The system time zone changed: days are counted in `zone` from now on.
    void setTimeZone(const QTimeZone& zone);

    // The start of the day holding `date` in the calendar's zone.
    ReferenceDate startOfDay(ReferenceDate date) const;

signals:
    void loadingChanged();

private:
    int accessStatus();
    void applyFolderSetting();
    void setState(CalendarConnectionState state);
    void clearLists();
    void fullRefresh(ReferenceDate now);
    void setSelectedDate(ReferenceDate date);
    bool sameDay(ReferenceDate a, ReferenceDate b) const;
    void scheduleRefresh();
    void armMidnight();
    void chooseFolder(std::function<void(bool chosen)> then);
    void requestAnswered(bool granted);
    // Runs `read` on the worker and hands its result to `apply` unless a newer query of the
    // same revision counter started meanwhile.
    template <typename Read, typename Apply>
    void query(RevisionCounter& revisions, Read read, Apply apply);

    CalendarStoreParts m_parts;
    QTimeZone m_zone;
    CalendarConnectionState m_state;
    ReferenceDate m_now;
    ReferenceDate m_selectedDate;
    bool m_followsToday = true;
    std::vector<CalendarEvent> m_events;
    // Where the selected day's events stop holding a series the source cut (read from now on
    // today): the day is read again once now passes it.
    std::optional<ReferenceDate> m_dayKnownUntil;
    std::optional<CalendarEvent> m_next;
    std::optional<CalendarEventFocus> m_focusRequest;
    TimerHandle m_midnight;
    std::unique_ptr<SystemSleepHandle> m_sleepWatch;
    bool m_refreshPosted = false;
    RevisionCounter m_dayQueries;
    RevisionCounter m_nextQueries;
    int m_pendingQueries = 0;
    // Declared last: it stops, finishing a running query, before the source goes.
    SerialWorker m_worker{QStringLiteral("Calendar")};
};

} // namespace korvel
