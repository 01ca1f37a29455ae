/*
 * Checks how audio failures become text for the user: first the status number alone, then the
 * whole message built from step, status and kind. Both tests are tables that set an input beside
 * the exact text expected. The status text from the first test reappears in brackets in the step
 * messages of the second.
 */
#include "Modules/Media/MediaSpectrumCaptureError.h"

#include <gtest/gtest.h>

using namespace korvel;

// A status reads as four characters when all its bytes are printable ASCII, 0x20 to 0x7E, and as a
// signed decimal otherwise. The last three rows sit on the limits: a first byte of 0x7E still
// gives text, while 0x7F and 0x1F fall back to the number.
TEST(MediaSpectrumCaptureError, DescribesFourCharacterCodesAndPlainNumbers)
{
    struct Case {
        std::int32_t status;
        const char* text;
    };
    for (const Case c : {Case{0x6E6F7065, "'nope'"}, Case{0x21686F67, "'!hog'"}, Case{-50, "-50"}, Case{1, "1"},
                         Case{6, "6"}, Case{0x7E202020, "'~   '"}, Case{0x7F616263, "2137088611"}, Case{0x1F616263, "526475875"}})
        EXPECT_EQ(describeAudioStatus(c.status), QString::fromLatin1(c.text)) << c.status;
}

TEST(MediaSpectrumCaptureError, NamesTheFailingStepAsksForAccessOrSaysNoServerAnswers)
{
    using Step = SystemAudioTapFailure::Step;
    using Kind = AudioSystemFailure::Kind;
    struct Case {
        Step step;
        int status;
        Kind kind;
        const char* text;
    };
    const char* denied = "Computer audio recording access was denied. Allow Korvel in system settings, then try again.";
    const char* noServer = "No sound server answers. Start PulseAudio or PipeWire to see the spectrum.";
    // Refused and unreachable replace the step sentence; failed and missing keep it.
    for (const Case c : {Case{Step::createTap, 6, Kind::failed, "Create system audio tap failed (6)."},
                         Case{Step::readFormat, 5, Kind::missing, "Read system audio format failed (5)."},
                         Case{Step::createDevice, 3, Kind::failed, "Create system audio capture device failed (3)."},
                         Case{Step::createCallback, 0x6E6F7065, Kind::failed, "Create system audio callback failed ('nope')."},
                         Case{Step::start, -50, Kind::failed, "Start system audio capture failed (-50)."},
                         Case{Step::createTap, 1, Kind::refused, denied}, // the permission sentence, whichever step
                         Case{Step::start, 1, Kind::refused, denied},
                         Case{Step::createTap, 6, Kind::unreachable, noServer}}) {
        const MediaSpectrumCaptureFailure failure(SystemAudioTapFailure(c.step, c.status, c.kind));
        EXPECT_EQ(failure.code(), MediaSpectrumCaptureError::audioSystem);
        EXPECT_EQ(failure.message(), QString::fromUtf8(c.text));
        // Step and status stay readable even where the message omits them.
        EXPECT_EQ(failure.status(), c.status);
        EXPECT_EQ(failure.operation(), spectrumStepName(c.step));
    }
}
