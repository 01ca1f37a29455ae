#pragma once
// A calendar store for the welcome guide's tests: its connection state is set by hand and
// published, and what the guide asks of it is written to a log.

#include "Modules/Calendar/CalendarStore.h"

#include <QStringList>

namespace korvel::test {

class OnboardingFakeCalendar final : public CalendarStore {
public:
    using Case = CalendarConnectionState::Case;
    explicit OnboardingFakeCalendar(QStringList& log) : m_log(log) {}
    bool isConnected() const override { return state.value == Case::connected; }
    const CalendarConnectionState& connectionState() const override { return state; }
    void connectCalendar() override { m_log << QStringLiteral("connectCalendar"); }
    void openCalendarSettings() override { m_log << QStringLiteral("openCalendarSettings"); }
    void refreshAuthorizationAndEvents(ReferenceDate now) override { m_log << QStringLiteral("refresh %1").arg(now.seconds); }
    void focus(const CalendarEventFocus&, ReferenceDate) override {}
    std::optional<CalendarUpcomingEvent> nextEvent() const override { return std::nullopt; }
    bool updateCurrentDate(ReferenceDate) override { return false; }
    void reloadSelectedDayEvents() override {}
    void reloadUpcomingEvent(ReferenceDate) override {}
    void publish(CalendarConnectionState value)
    {
        state = std::move(value);
        emit connectionStateChanged();
    }

    CalendarConnectionState state;

private:
    QStringList& m_log;
};

} // namespace korvel::test
