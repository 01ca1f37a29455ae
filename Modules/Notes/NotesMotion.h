#pragma once
// The notes view's change between the library and the editor, as SpringAnimation parameters.

#include "Rendering/Design/Tokens/MotionCurve.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

namespace motion {
inline constexpr SpringCurve notesScreenChange = screenChange;
// Under reduced motion: an ease-out over this many seconds.
inline constexpr double reducedNotesScreenChangeSeconds = reducedScreenChangeSeconds;
} // namespace motion

class NotesMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double screenSpring READ screenSpring CONSTANT)
    Q_PROPERTY(double screenDamping READ screenDamping CONSTANT)
    Q_PROPERTY(int reducedScreenMilliseconds READ reducedScreenMilliseconds CONSTANT)
public:
    using QObject::QObject;
    double screenSpring() const { return quickSpringStiffness(motion::notesScreenChange); }
    double screenDamping() const { return quickSpringDamping(motion::notesScreenChange); }
    int reducedScreenMilliseconds() const { return int(motion::reducedNotesScreenChangeSeconds * 1000); }
};

} // namespace korvel
