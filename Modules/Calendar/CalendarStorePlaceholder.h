#pragma once
// Stands in for the agenda store until the calendar module provides it: never connected, no events.

#include "Modules/Calendar/CalendarStore.h"

namespace korvel {

class CalendarStorePlaceholder final : public CalendarStore {
    Q_OBJECT
public:
    using CalendarStore::CalendarStore;
    bool isConnected() const override { return false; }
    void refreshAuthorizationAndEvents(ReferenceDate) override {}
    void focus(const CalendarEventFocus&, ReferenceDate) override {}
    std::optional<CalendarUpcomingEvent> nextEvent() const override { return std::nullopt; }
    bool updateCurrentDate(ReferenceDate) override { return false; }
    void reloadSelectedDayEvents() override {}
    void reloadUpcomingEvent(ReferenceDate) override {}
};

} // namespace korvel
