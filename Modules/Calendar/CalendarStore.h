#pragma once
// What the shell and the rails use of the agenda store.

#include "Core/ReferenceDate.h"
#include "Modules/Calendar/CalendarConnectionState.h"
#include "Modules/Calendar/CalendarEventFocus.h"
#include "Modules/Calendar/CalendarUpcomingEvent.h"
#include "Platform/Calendar/CalendarEvent.h"

#include <QObject>

#include <optional>
#include <vector>

namespace korvel {

class CalendarStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionStateChanged)
public:
    using QObject::QObject;

    // The connection state is `connected` (calendar access granted and loaded).
    virtual bool isConnected() const = 0;
    virtual const CalendarConnectionState& connectionState() const = 0;
    // Asks for calendar access while it is undecided, else applies the access status; does
    // nothing while a request is under way.
    Q_INVOKABLE virtual void connectCalendar() = 0;
    // Lets the user change where the calendars come from (after access was denied).
    Q_INVOKABLE virtual void openCalendarSettings() = 0;
    // Re-reads the calendar authorisation and, when connected, reloads the day and the next event.
    virtual void refreshAuthorizationAndEvents(ReferenceDate now) = 0;
    // Selects the event's day, reloads and asks the agenda to show that event.
    virtual void focus(const CalendarEventFocus& event, ReferenceDate now) = 0;

    // The earliest event starting within 24 hours of now that is not all-day, cancelled or
    // declined; nullopt when there is none or calendar access is missing.
    virtual std::optional<CalendarUpcomingEvent> nextEvent() const = 0;
    // Stores `now` as the current date; true when that moved the selection to a new today.
    virtual bool updateCurrentDate(ReferenceDate now) = 0;
    // Reloads the events of the selected day; none when not connected.
    virtual void reloadSelectedDayEvents() = 0;
    // Recomputes the next event for `now` and publishes it.
    virtual void reloadUpcomingEvent(ReferenceDate now) = 0;
    // The events of the selected day; none where the store keeps no day.
    virtual const std::vector<CalendarEvent>& events() const
    {
        static const std::vector<CalendarEvent> none;
        return none;
    }

signals:
    void connectionStateChanged();
    void nextEventChanged();
    void eventsChanged();
};

} // namespace korvel
