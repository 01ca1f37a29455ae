#pragma once
// What the shell uses of the meetings hub.

#include "Core/RecordingStartGuard.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace korvel {

// A check the store awaits before a start goes ahead: it calls `answer` once, on the main
// thread, with false to abandon the start.
using MeetingStartCheck = std::function<void(std::function<void(bool)> answer)>;

class MeetingStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY activeMeetingIDChanged)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY isStoppingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(bool isBusyForUpdate READ isBusyForUpdate NOTIFY isBusyForUpdateChanged)
public:
    using QObject::QObject;

    // The meeting library.
    virtual const QList<MeetingRecord>& records() const = 0;
    // The meeting being recorded; nullopt when no meeting records.
    virtual std::optional<QUuid> activeMeetingID() const = 0;
    // Seconds recorded in the active meeting.
    virtual double elapsed() const = 0;
    // The library is being loaded; no start is accepted meanwhile.
    virtual bool isLoading() const = 0;
    virtual bool isStarting() const = 0;
    virtual bool isStopping() const = 0;
    // Capture of the running meeting is paused.
    virtual bool isPaused() const = 0;
    // The detected call the store offers to record; nullopt without an offer.
    virtual std::optional<MeetingDetectedCall> callOffer() const = 0;
    // The pending automatic stop of the running recording; nullopt when none is pending.
    virtual std::optional<MeetingAutoStopCountdown> autoStopCountdown() const = 0;
    // The last failure text of a store operation; nullopt when none.
    virtual std::optional<QString> errorMessage() const = 0;
    // Starts recording a meeting of `event`. An accepted start has isStarting() true when this
    // returns; `whileEligible`, when given, is awaited before anything is recorded.
    virtual void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) = 0;
    // Withdraws the current call offer; the call is not offered again.
    virtual void dismissCallOffer() = 0;
    // Analysis language: "auto" (the current locale) or a locale identifier.
    virtual void configure(const QString& language) = 0;
    // Something would be lost by quitting or updating now: a recording, a save, an analysis.
    // Every change is announced by isBusyForUpdateChanged().
    virtual bool isBusyForUpdate() const { return isRecording() || isStarting() || isStopping(); }
    // Stops and saves an active recording and waits for pending work; then calls `done`.
    virtual void prepareToQuit(std::function<void()> done) { done(); }
    // Marks the current moment of the running recording; ignored without one.
    virtual void markMoment() {}

    bool isRecording() const { return activeMeetingID().has_value(); }

    // Asked as the last check before a meeting recording starts; false refuses the start.
    bool canStartRecording() const { return m_startGuard.allows(); }
    void setCanStartRecording(std::function<bool()> check) { m_startGuard.install(std::move(check)); }

signals:
    void recordsChanged();
    void activeMeetingIDChanged();
    void elapsedChanged();
    void isStartingChanged();
    void errorMessageChanged();
    void isStoppingChanged();
    void isPausedChanged();
    void callOfferChanged();
    void autoStopCountdownChanged();
    void isBusyForUpdateChanged();

private:
    RecordingStartGuard m_startGuard;
};

} // namespace korvel
