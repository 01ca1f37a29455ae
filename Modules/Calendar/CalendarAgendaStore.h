#pragma once
// What the agenda view uses of the calendar store besides what the shell does: the selected
// day and its week, now, the calendar's zone and the pending request to open one event.

#include "Core/ReferenceDate.h"
#include "Modules/Calendar/CalendarEventFocus.h"
#include "Modules/Calendar/CalendarStore.h"

#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace korvel {

class CalendarAgendaStore : public CalendarStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
public:
    using CalendarStore::CalendarStore;

    virtual ReferenceDate selectedDate() const = 0;
    virtual ReferenceDate now() const = 0;
    // The zone the days are counted in.
    virtual const QTimeZone& timeZone() const = 0;
    // The seven days of the calendar week holding the selected day, from its first weekday.
    virtual std::vector<ReferenceDate> daysInSelectedWeek() const = 0;
    virtual void selectDay(ReferenceDate day) = 0;
    // Selects the day `offset` weeks from the selected one; selects today.
    virtual void showWeek(int offset) = 0;
    virtual void showToday() = 0;
    // The event the agenda is asked to open; the agenda clears it once it opened the event.
    virtual const std::optional<CalendarEventFocus>& focusRequest() const = 0;
    virtual void setFocusRequest(std::optional<CalendarEventFocus> request) = 0;

signals:
    void selectedDateChanged();
    void nowChanged();
    void focusRequestChanged();
};

} // namespace korvel
