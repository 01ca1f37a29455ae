#include "Platform/AudioConverter/AudioResampler.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace korvel;

namespace {

// Resamples a second of audio and exits with 0 when the resampler, and none of FFmpeg's codec
// libraries, is mapped.
[[noreturn]] void resampleAndExitWithWhatIsMapped()
{
    AudioResampler resampler(48000, 16000);
    std::vector<float> input(48000, 0.25f), output(16000);
    const int written = resampler.convert(input.data(), int(input.size()), output.data(), int(output.size()));
    QFile maps(QStringLiteral("/proc/self/maps"));
    const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    const bool swresample = mapped.contains("libswresample");
    const bool codecs = mapped.contains("libavcodec") || mapped.contains("libavformat");
    std::fprintf(stderr, "written %d, resampler mapped %d, codec libraries mapped %d\n", written, int(swresample),
                 int(codecs));
    std::_Exit(written > 0 && swresample && !codecs ? 0 : 1);
}

// Resampling, which every meeting does, maps FFmpeg's resampler and its utilities but none of
// its codec libraries. In a process started afresh, so no earlier test has loaded them.
TEST(AudioResampler, LoadsNoCodecLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(resampleAndExitWithWhatIsMapped(), ::testing::ExitedWithCode(0), "written [1-9]");
}

} // namespace
