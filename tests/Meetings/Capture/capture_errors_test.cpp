#include "Meetings/Capture/MeetingAudioCaptureError.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(MeetingAudioCaptureError, EveryCaseReadsItsSentence)
{
    const std::pair<MeetingAudioCaptureError, const char*> cases[] = {
        {MeetingAudioCaptureError::alreadyRecording, "A meeting recording is already in progress."},
        {MeetingAudioCaptureError::notRecording, "No meeting recording is in progress."},
        {MeetingAudioCaptureError::microphoneDenied, "Allow microphone access in system settings to record a meeting."},
        {MeetingAudioCaptureError::microphoneUnavailable, "Connect a microphone before recording a meeting."},
        {MeetingAudioCaptureError::audioDeviceUnavailable, "Korvel could not connect to system audio."},
        {MeetingAudioCaptureError::unsupportedFormat, "This audio device uses an unsupported recording format."},
        {MeetingAudioCaptureError::existingRecording, "A recording already exists in this folder."},
        {MeetingAudioCaptureError::noAudio,
         "No audio was received. Check your microphone and System Audio Recording access."},
        {MeetingAudioCaptureError::writerOverrun, "Recording stopped because audio could not be saved quickly enough."},
        {MeetingAudioCaptureError::systemFormatChanged,
         "An audio device changed. Your recording was saved up to that point."},
        {MeetingAudioCaptureError::clockInterrupted,
         "Recording was interrupted. Your recording was saved up to that point."},
    };
    for (const auto& [code, text] : cases) {
        const MeetingAudioCaptureFailure failure(code);
        EXPECT_EQ(failure.code(), code);
        EXPECT_EQ(failure.message(), QString::fromUtf8(text));
    }
}

TEST(MeetingAudioCaptureError, AudioStepFailuresNameTheStepAndStatusExceptThePermissionStatus)
{
    const auto denied = MeetingAudioCaptureFailure::coreAudio(QStringLiteral("Create system audio tap"), 0x21686F67);
    EXPECT_EQ(denied.code(), MeetingAudioCaptureError::coreAudio);
    EXPECT_EQ(denied.message(),
              QStringLiteral("Allow System Audio Recording access for Korvel in system settings, then try again."));

    const auto failed = MeetingAudioCaptureFailure::coreAudio(QStringLiteral("Find microphone"), -50);
    EXPECT_EQ(failed.message(), QStringLiteral("Find microphone failed (-50)."));
    EXPECT_EQ(failed.step(), QStringLiteral("Find microphone"));
    EXPECT_EQ(failed.status(), -50);

    // A status whose bytes spell a code still prints as a signed number.
    EXPECT_EQ(MeetingAudioCaptureFailure::coreAudio(QStringLiteral("Start device"), 0x21646576).message(),
              QStringLiteral("Start device failed (560227702)."));
}
