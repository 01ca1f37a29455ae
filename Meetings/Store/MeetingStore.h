#pragma once
// The meetings as the shell and the views reach them: one part per job, and what concerns
// them all (quitting, updating).

#include "Meetings/Store/MeetingActions.h"
#include "Meetings/Store/MeetingCallWatch.h"
#include "Meetings/Store/MeetingList.h"
#include "Meetings/Store/MeetingPlaybackControl.h"
#include "Meetings/Store/MeetingProcessing.h"
#include "Meetings/Store/MeetingRecordingControl.h"

#include <QObject>

#include <functional>

namespace korvel {

class MeetingStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusyForUpdate READ isBusyForUpdate NOTIFY isBusyForUpdateChanged)
public:
    using QObject::QObject;

    // The one recording.
    virtual MeetingRecordingControl& recording() = 0;
    // Offers to record detected calls, and the automatic stop of the recording.
    virtual MeetingCallWatch& callWatch() = 0;
    // The saved meetings and their edits.
    virtual MeetingList& list() = 0;
    // The analysis of saved meetings.
    virtual MeetingProcessing& processing() = 0;
    // Playback of one saved meeting at a time.
    virtual MeetingPlaybackControl& playback() = 0;
    // The action items of saved meetings and the reminders made from them.
    virtual MeetingActions& actions() = 0;

    const MeetingRecordingControl& recording() const { return const_cast<MeetingStore*>(this)->recording(); }
    const MeetingCallWatch& callWatch() const { return const_cast<MeetingStore*>(this)->callWatch(); }
    const MeetingList& list() const { return const_cast<MeetingStore*>(this)->list(); }
    const MeetingProcessing& processing() const { return const_cast<MeetingStore*>(this)->processing(); }

    // Something would be lost by quitting or updating now: a recording, a save, an analysis.
    // Every change is announced by isBusyForUpdateChanged().
    virtual bool isBusyForUpdate() const = 0;
    // Stops and saves an active recording and waits for pending work; then calls `done`.
    virtual void prepareToQuit(std::function<void()> done) = 0;

signals:
    void isBusyForUpdateChanged();
};

} // namespace korvel
