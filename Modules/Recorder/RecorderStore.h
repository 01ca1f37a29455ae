#pragma once
// What the shell uses of the voice-recorder store. The meeting state it shows and the start
// guard are set from outside, so they live here.

#include "Core/RecordingStartGuard.h"
#include "Modules/Recorder/RecorderSpeechModelState.h"

#include <QObject>
#include <QString>

namespace korvel {

class RecorderStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int recordingCount READ recordingCount NOTIFY recordingsChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool isStartingRecording READ isStartingRecording NOTIFY isStartingRecordingChanged)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY isTranscribingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(double elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(bool hasMeetingRecording READ hasMeetingRecording NOTIFY hasMeetingRecordingChanged)
    Q_PROPERTY(double meetingElapsed READ meetingElapsed NOTIFY meetingElapsedChanged)
    Q_PROPERTY(bool isBusyForUpdate READ isBusyForUpdate NOTIFY isBusyForUpdateChanged)
public:
    using QObject::QObject;

    virtual int recordingCount() const = 0;
    virtual bool isRecording() const = 0;
    virtual bool isStartingRecording() const = 0;
    virtual bool isTranscribing() const = 0;
    // The voice recording is paused.
    virtual bool isPaused() const = 0;
    // Seconds of the current voice recording.
    virtual double elapsedTime() const = 0;
    // Whether new recordings are transcribed on their own, and their speech language
    // ("auto" or a locale identifier).
    virtual void configure(const QString& language, bool autoTranscribe) = 0;
    // Something would be lost by updating now: a recording starting or under way, its file
    // still open, a transcription. Every change is announced by isBusyForUpdateChanged().
    virtual bool isBusyForUpdate() const { return isStartingRecording() || isRecording() || isTranscribing(); }
    // Ends the voice recording and finishes its file before returning; nothing without one.
    virtual void stopRecording() {}
    // Pauses or resumes the voice recording; nothing without one.
    virtual void togglePauseRecording() {}

    // The store transcribes with a speech model, whose state speechModelState() gives.
    virtual bool hasSpeechModel() const { return false; }
    // Where the speech model for the transcription language stands.
    virtual const RecorderSpeechModelState& speechModelState() const
    {
        static const RecorderSpeechModelState none;
        return none;
    }
    // Installs the speech model; nothing unless the state is downloadRequired.
    virtual void downloadOnDeviceLanguageModel() {}

    // Asked before a voice recording starts; false leaves the store idle.
    bool canStartRecording() const { return m_startGuard.allows(); }
    void setCanStartRecording(std::function<bool()> check) { m_startGuard.install(std::move(check)); }

    // A meeting records, and for how many seconds; shown by the recorder's views.
    bool hasMeetingRecording() const { return m_hasMeetingRecording; }
    void setHasMeetingRecording(bool value);
    double meetingElapsed() const { return m_meetingElapsed; }
    void setMeetingElapsed(double seconds);

signals:
    void recordingsChanged();
    void isRecordingChanged();
    void isStartingRecordingChanged();
    void isTranscribingChanged();
    void isPausedChanged();
    void elapsedTimeChanged();
    void hasMeetingRecordingChanged();
    void meetingElapsedChanged();
    void isBusyForUpdateChanged();
    void speechModelStateChanged();

private:
    RecordingStartGuard m_startGuard;
    bool m_hasMeetingRecording = false;
    double m_meetingElapsed = 0;
};

} // namespace korvel
