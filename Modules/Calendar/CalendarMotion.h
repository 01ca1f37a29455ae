#pragma once
// The agenda's animations as SpringAnimation parameters, with their reduce-motion forms.

#include "Rendering/Design/Tokens/MotionCurve.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

namespace motion {
// Opening a detail, selecting a day, a week or today; reduced: an ease-out over 0.12 s.
inline constexpr SpringCurve agendaChange = screenChange;
inline constexpr double reducedAgendaChangeSeconds = reducedScreenChangeSeconds;
// Closing a detail whose event disappeared; reduced: linear over 0.1 s.
inline constexpr SpringCurve agendaConfirmation = settle;
inline constexpr double reducedAgendaConfirmationSeconds = reducedSettleSeconds;
} // namespace motion

class CalendarMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double changeSpring READ changeSpring CONSTANT)
    Q_PROPERTY(double changeDamping READ changeDamping CONSTANT)
    Q_PROPERTY(int reducedChangeMilliseconds READ reducedChangeMilliseconds CONSTANT)
    Q_PROPERTY(double confirmationSpring READ confirmationSpring CONSTANT)
    Q_PROPERTY(double confirmationDamping READ confirmationDamping CONSTANT)
    Q_PROPERTY(int reducedConfirmationMilliseconds READ reducedConfirmationMilliseconds CONSTANT)
public:
    using QObject::QObject;
    double changeSpring() const { return quickSpringStiffness(motion::agendaChange); }
    double changeDamping() const { return quickSpringDamping(motion::agendaChange); }
    int reducedChangeMilliseconds() const { return int(motion::reducedAgendaChangeSeconds * 1000); }
    double confirmationSpring() const { return quickSpringStiffness(motion::agendaConfirmation); }
    double confirmationDamping() const { return quickSpringDamping(motion::agendaConfirmation); }
    int reducedConfirmationMilliseconds() const { return int(motion::reducedAgendaConfirmationSeconds * 1000); }
};

} // namespace korvel
