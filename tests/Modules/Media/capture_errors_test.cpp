#include "Modules/Media/MediaSpectrumCaptureError.h"

#include <gtest/gtest.h>

using namespace korvel;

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

TEST(MediaSpectrumCaptureError, NamesTheFailingStepOrAsksForAccess)
{
    using Step = SystemAudioTapFailure::Step;
    struct Case {
        Step step;
        int status;
        bool accessDenied;
        const char* text;
    };
    const char* denied = "Computer audio recording access was denied. Allow Korvel in system settings, then try again.";
    for (const Case c : {Case{Step::createTap, 6, false, "Create system audio tap failed (6)."},
                         Case{Step::readFormat, 5, false, "Read system audio format failed (5)."},
                         Case{Step::createDevice, 3, false, "Create system audio capture device failed (3)."},
                         Case{Step::createCallback, 0x6E6F7065, false, "Create system audio callback failed ('nope')."},
                         Case{Step::start, -50, false, "Start system audio capture failed (-50)."},
                         Case{Step::createTap, 1, true, denied}, // the permission sentence, whichever step
                         Case{Step::start, 1, true, denied}}) {
        const MediaSpectrumCaptureFailure failure(SystemAudioTapFailure(c.step, c.status, c.accessDenied));
        EXPECT_EQ(failure.code(), MediaSpectrumCaptureError::audioSystem);
        EXPECT_EQ(failure.message(), QString::fromUtf8(c.text));
        EXPECT_EQ(failure.status(), c.status);
        EXPECT_EQ(failure.operation(), spectrumStepName(c.step));
    }
}
