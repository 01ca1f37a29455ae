#pragma once
// What the shell uses of the meetings hub.

#include "App/Stores/RecordingStartGuard.h"
#include "Core/ReferenceDate.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// The calendar event a library record belongs to, as far as the shell needs it.
struct MeetingEventLink {
    std::optional<QString> calendarItemIdentifier;
    std::optional<QString> externalIdentifier;
    std::optional<ReferenceDate> occurrenceStart;
};

class MeetingStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int recordCount READ recordCount NOTIFY recordsChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY activeMeetingIDChanged)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY isStoppingChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
public:
    using QObject::QObject;

    // Number of meetings in the library.
    virtual int recordCount() const = 0;
    // The event snapshot of the library record with this id; nullopt when there is no such record.
    virtual std::optional<MeetingEventLink> eventOfRecord(const QUuid& id) const = 0;
    // The meeting being recorded; nullopt when no meeting records.
    virtual std::optional<QUuid> activeMeetingID() const = 0;
    // Seconds recorded in the active meeting.
    virtual double elapsed() const = 0;
    virtual bool isStarting() const = 0;
    virtual bool isStopping() const = 0;
    // Analysis language: "auto" (the current locale) or a locale identifier.
    virtual void configure(const QString& language) = 0;

    bool isRecording() const { return activeMeetingID().has_value(); }

    // Asked as the last check before a meeting recording starts; false refuses the start.
    bool canStartRecording() const { return m_startGuard.allows(); }
    void setCanStartRecording(std::function<bool()> check) { m_startGuard.install(std::move(check)); }

signals:
    void recordsChanged();
    void activeMeetingIDChanged();
    void elapsedChanged();
    void isStartingChanged();
    void isStoppingChanged();

private:
    RecordingStartGuard m_startGuard;
};

} // namespace korvel
