/*
 * Turns the capture's failures into translated sentences for the user. errorMessage() covers a
 * code by itself, while coreAudioMessage() and diskFullMessage() build the sentences that need a
 * step, a status or a saved length. MeetingAudioCaptureFailure uses coreAudioMessage() for its
 * coreAudio form, and the recorder in the worker calls diskFullMessage() once it knows how much
 * was written.
 */
#include "Meetings/Capture/MeetingAudioCaptureError.h"

#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

namespace korvel {

QString coreAudioMessage(const QString& step, std::int32_t status)
{
    // Checked before the step is used, so refused access gives the same advice whichever step met
    // it. Any other status, 0 included, goes into the step's sentence.
    if (status == kAudioCapturePermissionDeniedStatus)
        //: “System Audio Recording” is the privacy setting that lets an app record other apps' audio
        return QCoreApplication::translate("MeetingAudioCaptureError", "Allow System Audio Recording access for Korvel in system settings, then try again.");
    // The step arrives translated ("An audio step such as “Find microphone”, then an error code").
    return audioStepFailure(step, status);
}

QString diskFullMessage(double savedSeconds)
{
    //: %1 is the length of the saved part of the recording, such as “12:30”
    return QCoreApplication::translate("MeetingAudioCaptureError", "The disk is full. Your recording was saved up to %1.")
        .arg(meetingDurationText(savedSeconds));
}

QString errorMessage(MeetingAudioCaptureError error)
{
    switch (error) {
    case MeetingAudioCaptureError::coreAudio:
        // The bare code has no step or status. An empty step and 0 stand in, and as 0 is not the
        // permission status this ends in audioStepFailure().
        return coreAudioMessage(QString(), 0);
    case MeetingAudioCaptureError::alreadyRecording:
        return QCoreApplication::translate("MeetingAudioCaptureError", "A meeting recording is already in progress.");
    case MeetingAudioCaptureError::notRecording:
        return QCoreApplication::translate("MeetingAudioCaptureError", "No meeting recording is in progress.");
    case MeetingAudioCaptureError::microphoneDenied:
        return QCoreApplication::translate("MeetingAudioCaptureError", "Allow microphone access in system settings to record a meeting.");
    case MeetingAudioCaptureError::soundServerUnavailable:
        return QCoreApplication::translate("MeetingAudioCaptureError",
                                           "No sound server answers. Start PulseAudio or PipeWire to record a meeting.");
    case MeetingAudioCaptureError::microphoneUnavailable:
        return QCoreApplication::translate("MeetingAudioCaptureError", "Connect a microphone before recording a meeting.");
    case MeetingAudioCaptureError::audioDeviceUnavailable:
        return QCoreApplication::translate("MeetingAudioCaptureError", "Korvel could not connect to system audio.");
    case MeetingAudioCaptureError::unsupportedFormat:
        return QCoreApplication::translate("MeetingAudioCaptureError", "This audio device uses an unsupported recording format.");
    case MeetingAudioCaptureError::existingRecording:
        return QCoreApplication::translate("MeetingAudioCaptureError", "A recording already exists in this folder.");
    case MeetingAudioCaptureError::noAudio:
        //: “System Audio Recording” is the privacy setting that lets an app record other apps' audio
        return QCoreApplication::translate("MeetingAudioCaptureError", "No audio was received. Check your microphone and System Audio Recording access.");
    case MeetingAudioCaptureError::diskFull:
        // The sentence without a length. The recorder uses diskFullMessage() instead when a full
        // disk interrupts a recording or makes a close fail in stop().
        return QCoreApplication::translate("MeetingAudioCaptureError", "The disk is full. Your recording was saved up to that point.");
    case MeetingAudioCaptureError::systemFormatChanged:
        // While draining, the recorder answers this code by rebuilding the source, so there it
        // does not end the recording.
        return QCoreApplication::translate("MeetingAudioCaptureError", "An audio device changed. Your recording was saved up to that point.");
    case MeetingAudioCaptureError::clockInterrupted:
        return QCoreApplication::translate("MeetingAudioCaptureError", "Recording was interrupted. Your recording was saved up to that point.");
    }
    // Reached only by a value outside the enumerators. Without a default label a compiler can
    // point out a new code that has no sentence.
    return {};
}

} // namespace korvel
