#pragma once
// The user's settings as the live-activity model reads them, afresh at every use. A module
// without a peek policy behaves as `brief`: it may peek, but not persistently.

#include <QObject>
#include <QString>

namespace korvel {

class DockActivitySettings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The module is on the rail.
    virtual bool isEnabled(const QString& moduleID) const = 0;
    // The module's peek policy is not `off`.
    virtual bool allowsPeek(const QString& moduleID) const = 0;
    // The module's peek policy is `persistent`.
    virtual bool peeksPersistently(const QString& moduleID) const = 0;
    // Seconds a notice lasts, as set.
    virtual double peekDuration() const = 0;
    // Minutes before an event in which the agenda counts down, as set.
    virtual double calendarLeadMinutes() const = 0;
    // Seconds a track must play unchanged before it is announced, as set.
    virtual double playbackQualificationDelay() const = 0;
    // The meeting chime is wanted.
    virtual bool meetingSoundEnabled() const = 0;

signals:
    // Emitted on every assignment of the settings, also of an equal value.
    void changed();
};

} // namespace korvel
