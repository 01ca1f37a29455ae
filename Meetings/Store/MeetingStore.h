#pragma once
// What the shell uses of the meetings hub.

#include "Core/Clock.h"
#include "Core/RecordingStartGuard.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Model/MeetingSpeakerModelState.h"
#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Meetings/Store/MeetingActions.h"
#include "Meetings/Store/MeetingPlaybackControl.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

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
    Q_PROPERTY(bool wantsCallDetection READ wantsCallDetection NOTIFY wantsCallDetectionChanged)
    Q_PROPERTY(bool isBusyForUpdate READ isBusyForUpdate NOTIFY isBusyForUpdateChanged)
public:
    using OngoingCallEvent = std::optional<std::pair<MeetingEventContext, ReferenceDate>>;
    // Each hook answers through `reply`, now or later, on the main thread.
    using OngoingCallEventHook = std::function<void(std::function<void(OngoingCallEvent)> reply)>;
    using EventEndHook =
        std::function<void(const MeetingEventContext&, std::function<void(std::optional<ReferenceDate>)> reply)>;

    using QObject::QObject;

    // The meeting library.
    virtual const QList<MeetingRecord>& records() const = 0;
    // The records of `event`, in library order: those whose event matches it, and those that
    // match none of `calendarEvents` while exactly one of them has their calendar, occurrence
    // start and title and matches `event` (the calendar gave the event new identifiers).
    QList<MeetingRecord> records(const MeetingEventContext& event, const QList<MeetingEventContext>& calendarEvents) const;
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
    // Replaces the failure text; views clear it when the user dismisses it.
    virtual void setErrorMessage(const std::optional<QString>& message) { (void)message; }
    // The analysis language in use: the configured one, "auto" resolved to the user's locale.
    virtual QString localeIdentifier() const { return QLocale().name(); }
    // Starts recording a meeting of `event`. An accepted start has isStarting() true when this
    // returns; `whileEligible`, when given, is awaited before anything is recorded.
    virtual void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) = 0;
    // Withdraws the current call offer; the call is not offered again.
    virtual void dismissCallOffer() = 0;
    // Analysis language: "auto" (the current locale) or a locale identifier.
    virtual void configure(const QString& language) = 0;
    // Opens a meeting link; a failure shows in errorMessage().
    virtual void join(const QUrl& url) { (void)url; }
    // Something would be lost by quitting or updating now: a recording, a save, an analysis.
    // Every change is announced by isBusyForUpdateChanged().
    virtual bool isBusyForUpdate() const { return isRecording() || isStarting() || isStopping(); }
    // Stops and saves an active recording and waits for pending work; then calls `done`.
    virtual void prepareToQuit(std::function<void()> done) { done(); }
    // Marks the current moment of the running recording; ignored without one.
    virtual void markMoment() {}

    // Call detection: the application keeps the two settings equal to the recording
    // preferences, feeds the detector's call and installs the calendar hooks.
    // The detector should run: offers to record calls are on, or a meeting records.
    virtual bool wantsCallDetection() const { return false; }
    virtual void setOffersToRecordCalls(bool) {}
    virtual void setStopsWhenCallEnds(bool) {}
    // The detected call and whether its application still holds the microphone.
    virtual void updateCall(const std::optional<MeetingDetectedCall>&, bool /*holdingMicrophone*/) {}
    // Offers the detected call again unless it was handled or nothing may start now.
    virtual void refreshCallOffer() {}
    // The calendar event going on now, attached when the user records an offered call.
    virtual void setOngoingCallEvent(OngoingCallEventHook) {}
    // The calendar end of the recorded event.
    virtual void setEventEndDate(EventEndHook) {}
    // A scheduled start is pending: no call is offered meanwhile.
    virtual void setScheduledStartPending(std::function<bool()>) {}
    // The members below answer nothing and do nothing here; the store that has them overrides.
    // A pause or resume of the running recording is under way.
    virtual bool isChangingPause() const { return false; }
    // The call that call detection reports now; nullopt without one.
    virtual const std::optional<MeetingDetectedCall>& detectedCall() const { return noCall(); }
    // The recording stops shortly after the detected call ends.
    virtual bool stopsWhenCallEnds() const { return false; }
    // The moment just marked, shown for a short while; nullopt otherwise.
    virtual const std::optional<MeetingBookmark>& markedMoment() const { return noBookmark(); }
    // Pauses or resumes the running recording.
    virtual void togglePause() {}
    // Stops and saves the running recording; `automatically` is the countdown that ran out,
    // nullopt for a stop by the user.
    virtual void stop(const std::optional<MeetingAutoStopCountdown>& automatically) { (void)automatically; }
    // Cancels the pending automatic stop.
    virtual void keepRecording() {}
    // Records the offered (else the detected) call.
    virtual void recordDetectedCall() {}

    // The speech and speaker models meeting analysis needs.
    virtual const MeetingSpeakerModelState& speakerModelState() const { return noModelState(); }
    // The status line of a model download; empty when none runs.
    virtual QString modelDownloadText() const { return {}; }
    // The download fraction 0…1; nullopt while none is known.
    virtual std::optional<double> modelDownloadProgress() const { return std::nullopt; }
    // Why meeting notes cannot be written with the local language model; nullopt when they can.
    virtual const std::optional<QString>& summaryUnavailableReason() const { return noText(); }
    // Installs the speech assets and the speaker model.
    virtual void downloadSpeakerModel() {}

    // Ids of the meetings whose deletion is under way.
    virtual const QSet<QUuid>& deletingIDs() const { return noIDs(); }
    // The meeting can be moved to the Trash now.
    virtual bool canDelete(const MeetingRecord& meeting) const { (void)meeting; return false; }
    // Its audio alone can be moved to the Trash now, keeping transcript and notes.
    virtual bool canDeleteRecording(const MeetingRecord& meeting) const { (void)meeting; return false; }
    // Moves the whole meeting to the Trash.
    virtual void deleteMeeting(const MeetingRecord& meeting) { (void)meeting; }
    // Moves only the meeting's audio tracks to the Trash.
    virtual void deleteRecording(const MeetingRecord& meeting) { (void)meeting; }
    // Writes the meeting's notes with the transcript to `path`: plain text for a ".txt" name,
    // else Markdown. A failure shows in errorMessage().
    virtual void exportNotes(const MeetingRecord& meeting, const QString& path) { (void)meeting; (void)path; }

    // Meeting processing and the edits of a saved meeting.
    // Queues a meeting without notes for processing.
    virtual void process(const QUuid& id) { (void)id; }
    // Takes the meeting out of the queue, or stops its running analysis.
    virtual void cancelProcessing(const QUuid& id) { (void)id; }
    // Whether the record's notes can be written again now.
    virtual bool canRegenerateNotes(const MeetingRecord& record) const { (void)record; return false; }
    // Sets the notes aside and queues the meeting for new ones, in `noteTemplate` when given.
    virtual void regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate)
    {
        (void)meetingID;
        (void)noteTemplate;
    }
    // Marks the meeting's notes as current.
    virtual void keepEarlierNotes(const QUuid& meetingID) { (void)meetingID; }
    // Asks for topic suggestions of a ready meeting that has none yet.
    virtual void suggestTopicsIfNeeded(const QUuid& meetingID) { (void)meetingID; }
    virtual void renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name)
    {
        (void)meetingID;
        (void)speakerID;
        (void)name;
    }
    // Replaces a misheard word in the whole meeting; `remember` teaches it to the vocabulary.
    virtual void correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember)
    {
        (void)meetingID;
        (void)heard;
        (void)term;
        (void)remember;
    }
    // Every topic of the library, once each.
    virtual QStringList categories() const { return {}; }
    // Replaces the meeting's topics with the tidied list.
    virtual void setCategories(const QUuid& meetingID, const QStringList& categories)
    {
        (void)meetingID;
        (void)categories;
    }

    // Playback of one library meeting at a time.
    virtual MeetingPlaybackControl& playback() = 0;

    // The action items of saved meetings and the reminders made from them.
    virtual MeetingActions& actions() = 0;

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
    void wantsCallDetectionChanged();
    void isLoadingChanged();
    void isChangingPauseChanged();
    void detectedCallChanged();
    void stopsWhenCallEndsChanged();
    void markedMomentChanged();
    void speakerModelStateChanged();
    void modelDownloadTextChanged();
    void modelDownloadProgressChanged();
    void summaryUnavailableReasonChanged();
    // An id joined or left deletingIDs().
    void deletingIDsChanged();
    void isBusyForUpdateChanged();

private:
    static const std::optional<MeetingDetectedCall>& noCall() { static const std::optional<MeetingDetectedCall> none; return none; }
    static const std::optional<MeetingBookmark>& noBookmark() { static const std::optional<MeetingBookmark> none; return none; }
    static const std::optional<QString>& noText() { static const std::optional<QString> none; return none; }
    static const MeetingSpeakerModelState& noModelState() { static const MeetingSpeakerModelState checking; return checking; }
    static const QSet<QUuid>& noIDs() { static const QSet<QUuid> none; return none; }

    RecordingStartGuard m_startGuard;
};

} // namespace korvel
