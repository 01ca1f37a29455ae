#pragma once
// The welcome guide's model: the page shown, the direction of the last move, whether the
// window is on screen and the calendar's connection state. Every assignment notifies, also
// when the value stays the same. Main thread only.

#include "Modules/Calendar/CalendarConnectionState.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace korvel {

class KorvelOnboardingState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ stepValue NOTIFY stepChanged)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY stepChanged)
    Q_PROPERTY(double direction READ direction NOTIFY directionChanged)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(int calendarCase READ calendarCase NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarMessage READ calendarMessage NOTIFY calendarChanged)
public:
    enum class Step { welcome = 0, tools = 1, meetings = 2, start = 3 };
    static constexpr std::array allSteps{Step::welcome, Step::tools, Step::meetings, Step::start};
    // The step of raw value 0 to 3; nullopt for any other number.
    static std::optional<Step> stepFromRaw(int raw);
    static QString title(Step step);
    // The first two pages talk about the rail, which stays open beside them.
    static bool holdsRail(Step step);

    using QObject::QObject;

    Step step() const { return m_step; }
    int stepValue() const { return int(m_step); }
    QString stepTitle() const { return title(m_step); }
    double direction() const { return m_direction; }
    bool isPresented() const { return m_isPresented; }
    const CalendarConnectionState& calendar() const { return m_calendar; }
    int calendarCase() const { return int(m_calendar.value); }
    QString calendarMessage() const { return m_calendar.message; }

    void setStep(Step step);
    void setDirection(double direction);
    void setPresented(bool presented);
    void setCalendar(CalendarConnectionState calendar);

    // Moves by `delta` pages; outside the four pages nothing changes and nothing notifies.
    // The direction (+1 for a delta of 1 or more, else -1) is set before the step.
    Q_INVOKABLE void move(int delta);

signals:
    void stepChanged();
    void directionChanged();
    void isPresentedChanged();
    void calendarChanged();

private:
    Step m_step = Step::welcome;
    double m_direction = 1;
    bool m_isPresented = false;
    CalendarConnectionState m_calendar;
};

// The guide's three actions, handed to its view.
struct KorvelOnboardingActions {
    std::function<void()> connectCalendar;
    std::function<void()> finish;
    std::function<void()> skip;
};

} // namespace korvel
