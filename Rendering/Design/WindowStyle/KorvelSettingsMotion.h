#pragma once
// The three springs of the settings windows as easing curves. Each curve is the closed-form
// step response of a damped spring with the given response (period of the undamped
// oscillation) and damping fraction, stretched over the time the spring takes to settle,
// so a NumberAnimation with the curve and that duration moves like the spring.

#include "Rendering/Design/Tokens/MotionCurve.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

namespace settings_motion {
// Page changes, section plates, content motion.
inline constexpr SpringCurve selection{0.4, 0.76};
// List reordering.
inline constexpr SpringCurve reorder{0.32, 0.8};
// Switch, segment highlight, press feedback.
inline constexpr SpringCurve control = motion::settle;

// The spring's position `seconds` after it starts at 0, at rest, towards 1.
double springPosition(const SpringCurve& curve, double seconds);
// When the spring stays within 0.001 of its target.
double settleSeconds(const SpringCurve& curve);
enum class Spring { selection, reorder, control };
const SpringCurve& curve(Spring spring);
// `springPosition` over the settle time, as an easing curve of progress 0 to 1.
QEasingCurve easingCurve(Spring spring);
// The settle time in whole milliseconds, the duration that goes with the easing curve.
int durationMilliseconds(Spring spring);
} // namespace settings_motion

class KorvelSettingsMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve selection READ selection CONSTANT)
    Q_PROPERTY(int selectionMilliseconds READ selectionMilliseconds CONSTANT)
    Q_PROPERTY(QEasingCurve reorder READ reorder CONSTANT)
    Q_PROPERTY(int reorderMilliseconds READ reorderMilliseconds CONSTANT)
    Q_PROPERTY(QEasingCurve control READ control CONSTANT)
    Q_PROPERTY(int controlMilliseconds READ controlMilliseconds CONSTANT)
public:
    using QObject::QObject;
    QEasingCurve selection() const;
    int selectionMilliseconds() const;
    QEasingCurve reorder() const;
    int reorderMilliseconds() const;
    QEasingCurve control() const;
    int controlMilliseconds() const;
};

} // namespace korvel
