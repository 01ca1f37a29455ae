#pragma once
// What the shell and the rails use of the agenda store.

#include "Core/ReferenceDate.h"
#include "Modules/Calendar/CalendarEventFocus.h"

#include <QObject>

namespace korvel {

class CalendarStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionStateChanged)
public:
    using QObject::QObject;

    // The connection state is `connected` (calendar access granted and loaded).
    virtual bool isConnected() const = 0;
    // Re-reads the calendar authorisation and, when connected, reloads the day and the next event.
    virtual void refreshAuthorizationAndEvents(ReferenceDate now) = 0;
    // Selects the event's day, reloads and asks the agenda to show that event.
    virtual void focus(const CalendarEventFocus& event, ReferenceDate now) = 0;

signals:
    void connectionStateChanged();
};

} // namespace korvel
