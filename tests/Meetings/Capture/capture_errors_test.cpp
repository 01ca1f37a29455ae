/*
 * Checks the text that capture failures show: first the codes with a fixed sentence, then the
 * failures built from a step and a status, whose message is put together from the two.
 */
#include "Meetings/Capture/MeetingAudioCaptureError.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace korvel;

// Every case reads as its own complete sentence: what a view shows must never be empty,
// a placeholder or another case's text.
TEST(MeetingAudioCaptureError, EveryCaseReadsItsOwnSentence)
{
    using E = MeetingAudioCaptureError;
    // Kept by hand, so a new code is covered only once it is added here. coreAudio is left out
    // because its text depends on the step and status.
    const E codes[] = {E::alreadyRecording,   E::notRecording,       E::microphoneDenied, E::soundServerUnavailable, E::microphoneUnavailable,
                       E::audioDeviceUnavailable, E::unsupportedFormat, E::existingRecording, E::noAudio,
                       E::diskFull,           E::systemFormatChanged, E::clockInterrupted};
    QSet<QString> seen;
    for (E code : codes) {
        const MeetingAudioCaptureFailure failure(code);
        const QString message = failure.message();
        SCOPED_TRACE(message.toStdString());
        EXPECT_EQ(failure.code(), code);
        EXPECT_EQ(message, errorMessage(code));
        // Ends the test on an empty message, since front() below needs at least one character.
        ASSERT_GE(message.size(), 10);
        EXPECT_TRUE(message.front().isUpper());
        EXPECT_TRUE(message.endsWith(QLatin1Char('.')));
        // A percent sign would be a placeholder such as %1 that was never filled in.
        EXPECT_FALSE(message.contains(QLatin1Char('%')));
        EXPECT_FALSE(seen.contains(message)) << "shared with another case";
        seen.insert(message);
    }
}

TEST(MeetingAudioCaptureError, AudioStepFailuresNameTheStepAndStatusExceptThePermissionStatus)
{
    // For this one status the message asks for permission and leaves out both the step and the
    // number.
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
