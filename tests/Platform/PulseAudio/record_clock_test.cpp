#include "Platform/PulseAudio/PulseRecordClock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

constexpr HostTime kStart = 5'000'000'000;
constexpr double kRate = 48000;

HostTime secondsIn(double seconds)
{
    return kStart + HostTime(std::llround(seconds * kHostTicksPerSecond));
}

double secondsOf(HostTime time)
{
    return (double(time) - double(kStart)) / kHostTicksPerSecond;
}

} // namespace

// Reports every 1.5 s over two hours from a device 100 ppm slow or fast. A source writes in
// blocks of up to 20 ms, so its count lags the report's time by as much. A monitor's sink
// writes each 20 ms block as the one before starts to sound and reports how far ahead it is:
// its count and lead together say to the frame when the last frame written sounds. Either
// way the count follows the device without a gap, as closely as its reports tell, and never
// by more than a fraction of a millisecond at a time, so that a track is never stretched or
// squeezed audibly to follow it.
TEST(PulseRecordClock, FollowsADriftingDeviceSmoothlyFromTheServersReports)
{
    struct Case {
        const char* name;
        double ppm;
        bool monitor;
        double within; // seconds
    };
    for (const Case& c : {Case{"source, fast", 100, false, 0.006}, Case{"source, slow", -100, false, 0.006},
                          Case{"monitor, fast", 100, true, 0.003}, Case{"monitor, slow", -100, true, 0.003}}) {
        SCOPED_TRACE(c.name);
        const double deviceRate = kRate * (1 + c.ppm * 1e-6); // frames per host second
        constexpr double block = 0.02;
        PulseRecordClock clock(kRate);
        clock.anchor(0, kStart);
        std::uint32_t noise = 12345;
        double largestError = 0, largestStep = 0, previousError = 0;
        for (double t = 1.5; t < 2 * 3600; t += 1.5) {
            noise = noise * 1664525u + 1013904223u;
            const double inBlock = double(noise >> 8) / double(1u << 24) * block;
            std::int64_t written = 0;
            double ahead = 0;
            if (c.monitor) {
                written = std::int64_t((t - inBlock + 2 * block) * deviceRate);
                ahead = 2 * block - inBlock;
            } else {
                written = std::int64_t((t - inBlock) * deviceRate);
            }
            clock.report(written, secondsIn(t), HostTime(std::llround(ahead * kHostTicksPerSecond)));
            ASSERT_FALSE(clock.passGap(written)) << t;
            const double error = secondsOf(clock.timeOf(written)) - double(written) / deviceRate;
            largestError = std::max(largestError, std::abs(error));
            largestStep = std::max(largestStep, std::abs(error - previousError));
            previousError = error;
        }
        EXPECT_LT(largestError, c.within);
        EXPECT_LT(largestStep, 0.0015);
    }
}

// The process stood still from 1 s to 21 s; the server held 12 s of it and dropped 8. Its
// report at 21 s says it had written 8 s less than the time that passed: the held frames keep
// their times and the frames from the report's on come after the gap. A report that comes
// before the gap is passed changes nothing. The server may go on dropping for a while after
// that report (30 ms, 12 ms or not at all), which the three reports after the gap tell, each
// a little late: the least of them is the rest of the loss, a gap too from the first of
// them on. A sink that plays far ahead, or a count far ahead of the report (no clock shared
// with the server), is no loss.
TEST(PulseRecordClock, PlacesTheAudioTheServerDroppedWhereItsReportsSayAndKeepsTheRest)
{
    for (const double rest : {0.030, 0.012, 0.0}) {
        SCOPED_TRACE(rest);
        PulseRecordClock clock(kRate);
        clock.anchor(0, kStart);
        clock.report(std::int64_t(kRate * 1), secondsIn(1)); // in step
        const auto gapAt = std::int64_t(kRate * 13);
        clock.report(gapAt, secondsIn(21));
        clock.report(gapAt + 4800, secondsIn(30)); // not judged while a gap waits
        for (const double second : {0.5, 12.5}) {
            EXPECT_FALSE(clock.passGap(std::int64_t(kRate * second)));
            EXPECT_NEAR(secondsOf(clock.timeOf(std::int64_t(kRate * second))), second, 1e-6) << second;
        }
        EXPECT_EQ(clock.framesBeforeGap(std::int64_t(kRate * 12.5)), std::int64_t(kRate / 2));
        EXPECT_TRUE(clock.passGap(gapAt));
        EXPECT_FALSE(clock.passGap(gapAt));
        EXPECT_NEAR(secondsOf(clock.timeOf(gapAt)), 21, 1e-6);
        EXPECT_NEAR(secondsOf(clock.timeOf(gapAt + std::int64_t(kRate))), 22, 1e-6);

        const std::int64_t restAt = gapAt + std::int64_t(kRate / 2);
        double second = 21.5;
        for (const double late : {0.0025, 0.0005, 0.002}) {
            EXPECT_TRUE(clock.judgingAfterGap());
            const std::int64_t frames = gapAt + std::int64_t((second - 21) * kRate);
            clock.report(frames, secondsIn(second + rest + late));
            second += 0.1;
        }
        EXPECT_FALSE(clock.judgingAfterGap());
        const std::int64_t next = gapAt + std::int64_t(kRate * 2);
        if (rest > 0) {
            EXPECT_EQ(clock.framesBeforeGap(gapAt + 1), restAt - gapAt - 1);
            EXPECT_TRUE(clock.passGap(next)) << "frames past it are stamped anew";
        }
        EXPECT_FALSE(clock.passGap(next));
        const double restAfter = rest > 0 ? rest + 0.0005 : 0;
        EXPECT_NEAR(secondsOf(clock.timeOf(next)), 23 + restAfter, 1e-6);

        for (const HostTime ahead : {hostTimeForSeconds(1.5), hostTimeForSeconds(0.15)})
            clock.report(next, secondsIn(23 + restAfter), ahead);
        clock.report(next, secondsIn(15));
        EXPECT_FALSE(clock.passGap(next));
        EXPECT_NEAR(secondsOf(clock.timeOf(next)), 23 + restAfter, 1e-6);
    }
}

// The server had written 0.1 s of a monitor's audio at 0.1 s, whose sink plays 20 ms ahead,
// and reported so before the first fragment reached this process. Frames that arrived late
// (a loaded machine) keep the time the server wrote them; frames whose arrival places them
// earlier keep it. The report that came first sets the standing, so a loss found before any
// later report is its own length: the frames after it keep their distance from those before,
// however far the sink plays ahead.
TEST(PulseRecordClock, AnchorsBeforeTheServersFirstReportAndJudgesAGapAgainstIt)
{
    const HostTime ahead = hostTimeForSeconds(0.02);
    const auto written = std::int64_t(kRate / 10);
    for (const auto& [captured, origin] : {std::pair{0.26, 0.0}, std::pair{-0.005, -0.005}}) {
        SCOPED_TRACE(captured);
        PulseRecordClock clock(kRate);
        clock.report(written, secondsIn(0.1), ahead);
        clock.bound(written, secondsIn(0.1));
        clock.anchor(0, secondsIn(captured));
        EXPECT_NEAR(secondsOf(clock.timeOf(0)), origin, 1e-6);

        const auto gapAt = std::int64_t(kRate * 2);
        clock.report(gapAt, secondsIn(10), ahead); // the process stood still; 8 s were dropped
        EXPECT_TRUE(clock.passGap(gapAt));
        EXPECT_NEAR(secondsOf(clock.timeOf(gapAt)), 10 + origin, 1e-6);
    }
}
