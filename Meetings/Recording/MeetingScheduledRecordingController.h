#pragma once
// The calendar-driven meeting-recording starter as the shell holds it.

#include "Core/ReferenceDate.h"
#include "Meetings/Model/MeetingEventContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace korvel {

class MeetingScheduledRecordingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString statusMessage READ statusText NOTIFY statusMessageChanged)
public:
    using QObject::QObject;

    // Starts watching the calendar and evaluates at once whether a meeting must start recording.
    virtual void start() = 0;
    // Stops watching; does nothing when not running.
    virtual void stop() = 0;
    // The one line about scheduled recording; nullopt when there is nothing to say. Every
    // assignment notifies, also of an unchanged value.
    virtual std::optional<QString> statusMessage() const = 0;
    // A scheduled start is due within two minutes or in its start window, not yet tried:
    // no call is offered meanwhile. From the events already loaded.
    virtual bool hasPendingStart(ReferenceDate now) const = 0;
    // The calendar end of the event's occurrence, from a fresh load, also while stopped;
    // nullopt when it is not around now. `completion` runs on `context`'s thread.
    virtual void endDate(const MeetingEventContext& event, QObject* context,
                         std::function<void(std::optional<ReferenceDate>)> completion) = 0;
    // The one identified event going on at `now` or starting within `lead` seconds, with its
    // end, from a fresh load; nullopt when none. `completion` runs on `context`'s thread.
    virtual void ongoingEvent(ReferenceDate now, double lead, QObject* context,
                              std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)>
                                  completion) = 0;

    QString statusText() const { return statusMessage().value_or(QString()); }

signals:
    void statusMessageChanged();
};

} // namespace korvel
