/*
 * Holds the guide's page and related values, and announces them through signals. Each setter
 * stores before it emits, so a handler that reads the state back sees the new value. move() is the
 * bounded way to change page and goes through the same setters.
 */
#include "Onboarding/KorvelOnboardingState.h"

#include <QCoreApplication>

namespace korvel {

std::optional<KorvelOnboardingState::Step> KorvelOnboardingState::stepFromRaw(int raw)
{
    if (raw < int(Step::welcome) || raw > int(Step::start))
        return std::nullopt;
    return Step(raw);
}

QString KorvelOnboardingState::title(Step step)
{
    switch (step) {
    case Step::welcome: return QCoreApplication::translate("KorvelOnboarding", "Welcome", "Welcome guide step");
    case Step::tools: return QCoreApplication::translate("KorvelOnboarding", "Choose your tools", "Welcome guide step");
    case Step::meetings: return QCoreApplication::translate("KorvelOnboarding", "Meetings");
    case Step::start: return QCoreApplication::translate("KorvelOnboarding", "Start");
    }
    return {};
}

bool KorvelOnboardingState::holdsRail(Step step)
{
    return step == Step::welcome || step == Step::tools;
}

void KorvelOnboardingState::setStep(Step step)
{
    m_step = step;
    emit stepChanged();
}

void KorvelOnboardingState::setDirection(double direction)
{
    m_direction = direction;
    emit directionChanged();
}

void KorvelOnboardingState::setPresented(bool presented)
{
    m_isPresented = presented;
    emit isPresentedChanged();
}

void KorvelOnboardingState::setCalendar(CalendarConnectionState calendar)
{
    m_calendar = std::move(calendar);
    emit calendarChanged();
}

void KorvelOnboardingState::move(int delta)
{
    // Widened so that a huge delta cannot overflow. From page 1, a delta of 2 gives 3 and is
    // taken; from page 3, a delta of 1 gives 4 and is dropped.
    const long long raw = (long long)(m_step) + delta;
    if (raw < int(Step::welcome) || raw > int(Step::start))
        return;
    // The range check above guarantees a value here, so the dereference below is valid.
    const std::optional<Step> next = stepFromRaw(int(raw));
    setDirection(delta >= 1 ? 1 : -1);
    setStep(*next);
}

} // namespace korvel

#include "moc_KorvelOnboardingState.cpp"
