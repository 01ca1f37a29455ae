/*
 * Drives the capture against a fake tap provider and compares the provider's event log with the
 * order expected. A start creates the tap, reads its format and starts it, and a stop undoes this
 * by stopping and then destroying it. Both report through callbacks, which the helpers turn into
 * blocking calls. The tests cover a full run, a failure at each stage and a stop that overtakes a
 * start.
 */
#include "Core/KorvelError.h"
#include "Modules/Media/SystemAudioSpectrumCapture.h"
#include "tests/Modules/Media/FakeSystemAudioTap.h"
#include "tests/Modules/Media/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

using namespace korvel;
using Events = std::vector<std::string>;

namespace {

// The log entry of a tap creation, which includes the name the capture gives its tap.
const std::string kCreated = "create Korvel Media Spectrum";

// Starts `capture` and waits for its completion; empty when it started.
QString startAndWait(SystemAudioSpectrumCapture& capture)
{
    // get() blocks until the completion has run, so a start that never reported would hang here
    // and not fail a check.
    std::promise<std::exception_ptr> done;
    capture.start([&](std::exception_ptr error) { done.set_value(error); });
    const std::exception_ptr error = done.get_future().get();
    return error ? messageOf(error, QStringLiteral("?")) : QString();
}

void stopAndWait(SystemAudioSpectrumCapture& capture)
{
    std::promise<void> done;
    capture.stop([&] { done.set_value(); });
    done.get_future().get();
}

} // namespace

TEST(SystemAudioSpectrumCapture, FeedsTheTapIntoFramesAndTearsDownInOrder)
{
    // Declared before the capture, which refers to it, so that it is destroyed after it.
    test::FakeSystemAudioTapProvider taps;
    SystemAudioSpectrumCapture capture(taps);
    std::mutex mutex;
    std::vector<MediaSpectrumFrame> frames;
    capture.setOnFrame([&](const MediaSpectrumFrame& frame) {
        std::lock_guard guard(mutex);
        frames.push_back(frame);
    });
    ASSERT_EQ(startAndWait(capture), QString());
    EXPECT_EQ(taps.log->snapshot(), (Events{kCreated, "format", "start"}));

    // 2048 frames are exactly one block, so one frame is expected at the end.
    const auto tone = test::sineFrames(1000, 0.5, 48000, 2048);
    {
        // The receiver pointer belongs to the log, so the log's mutex is held while it is read and
        // used.
        std::lock_guard guard(taps.log->mutex);
        ASSERT_NE(taps.log->receiver, nullptr);
        const SystemAudioBuffer buffer{tone.data(), tone.size() * 4, 2};
        taps.log->receiver->consume(std::span(&buffer, 1));
    }
    // Once the stop has reported, the analysis is over and the number of frames is final.
    stopAndWait(capture);
    EXPECT_EQ(taps.log->snapshot(), (Events{kCreated, "format", "start", "stop", "destroy"}));
    std::lock_guard guard(mutex);
    ASSERT_EQ(frames.size(), 1u) << "the block handed over before the stop is analysed";
    EXPECT_EQ(std::max_element(frames[0].bands.begin(), frames[0].bands.end()) - frames[0].bands.begin(), 4);

    // The callback still has to be called, or the helper would wait for ever. The log stays at its
    // five entries.
    stopAndWait(capture); // nothing left: does nothing
    EXPECT_EQ(taps.log->snapshot().size(), 5u);
}

// A failed start tears down what it built before it reports; the tap is stopped only when
// it got as far as starting.
TEST(SystemAudioSpectrumCapture, AFailedStartReportsTheStepAndLeavesNothingBehind)
{
    using Step = SystemAudioTapFailure::Step;
    // Without a step to fail at, the provider works and the single channel makes the format itself
    // the reason for the failure.
    struct Case {
        std::optional<Step> failAt;
        int channels;
        const char* message;
        Events events;
    };
    // A tap that was never created has nothing to destroy, so the first case logs one entry.
    // Creating the device belongs to starting the tap, which is why that case already shows start
    // and stop.
    const std::vector<Case> cases{
        {Step::createTap, 2, "Create system audio tap failed (6).", {kCreated}},
        {Step::readFormat, 2, "Read system audio format failed (6).", {kCreated, "format", "destroy"}},
        {std::nullopt, 1, "The system audio mix uses an unsupported format.", {kCreated, "format", "destroy"}},
        {Step::createDevice, 2, "Create system audio capture device failed (6).",
         {kCreated, "format", "start", "stop", "destroy"}},
        {Step::start, 2, "Start system audio capture failed (6).", {kCreated, "format", "start", "stop", "destroy"}},
    };
    for (const Case& c : cases) {
        // A new provider for each case gives each an empty log.
        test::FakeSystemAudioTapProvider taps;
        taps.failAt = c.failAt;
        taps.format.channels = c.channels;
        SystemAudioSpectrumCapture capture(taps);
        EXPECT_EQ(startAndWait(capture), QString::fromUtf8(c.message));
        stopAndWait(capture); // after a failed start: finds nothing
        EXPECT_EQ(taps.log->snapshot(), c.events) << c.message;
    }

    test::FakeSystemAudioTapProvider taps;
    taps.failAt = Step::start;
    // A refusal at the same step gives advice in place of the step and its code.
    taps.kind = AudioSystemFailure::Kind::refused;
    SystemAudioSpectrumCapture capture(taps);
    EXPECT_EQ(startAndWait(capture),
              QStringLiteral("Computer audio recording access was denied. Allow Korvel in system settings, then try again."));
}

// A stop issued while the start still builds runs after it and tears down what it built.
TEST(SystemAudioSpectrumCapture, AStopDuringTheStartTearsDownAfterIt)
{
    test::FakeSystemAudioTapProvider taps;
    std::promise<void> release;
    // A shared future can be copied, so the hook can carry its own handle to it.
    std::shared_future<void> released = release.get_future().share();
    taps.whileCreating = [released] { released.wait(); };
    SystemAudioSpectrumCapture capture(taps);

    std::promise<std::exception_ptr> started;
    std::promise<void> stopped;
    // Creation is held until the release below, so start() and stop() both have to return without
    // waiting for it. If either ran the work on this thread, the test would never reach the
    // release.
    capture.start([&](std::exception_ptr error) { started.set_value(error); });
    capture.stop([&] { stopped.set_value(); });
    release.set_value();
    EXPECT_EQ(started.get_future().get(), nullptr) << "the start still reports its success";
    stopped.get_future().get();
    // A stop that ran first would have found nothing, and the log would end at "start" with the
    // tap left running.
    EXPECT_EQ(taps.log->snapshot(), (Events{kCreated, "format", "start", "stop", "destroy"}));
}
