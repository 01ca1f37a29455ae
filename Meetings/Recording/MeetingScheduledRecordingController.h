#pragma once
// The calendar-driven meeting-recording starter as the shell holds it.

#include <QObject>

namespace korvel {

class MeetingScheduledRecordingController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts watching the calendar and evaluates at once whether a meeting must start recording.
    virtual void start() = 0;
    // Stops watching; does nothing when not running.
    virtual void stop() = 0;
};

} // namespace korvel
