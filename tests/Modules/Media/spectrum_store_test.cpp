/*
 * Checks how the store runs one capture at a time and what it shows of it. The store gets its
 * captures from a factory that hands out fakes, and each fake records into a shared state that the
 * test keeps. Through that state the test plays the capture's part, reporting a start or a frame
 * from another thread. The store takes such results in on the test's event loop, so a test pumps
 * the loop before it looks for their effect.
 */
#include "Modules/Media/MediaSpectrumCaptureError.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

// What the store did with one fake capture; outlives the capture.
struct FakeCaptureState {
    // Both callbacks are kept here and not in the fake, so a test can still fire them after the
    // store has let go of the capture.
    MediaSpectrumCapture::FrameCallback onFrame;
    MediaSpectrumCapture::StartCompletion completion;
    int starts = 0;
    int stops = 0;
    bool destroyed = false;

    // Calls back from another thread, as a real capture does.
    void finishStart(std::exception_ptr error = nullptr)
    {
        // The join means the callback has returned by the time this does. A null error reports
        // success.
        std::thread([this, error] { completion(error); }).join();
    }
    void sendFrame(float level)
    {
        MediaSpectrumFrame frame;
        frame.bands.fill(level);
        std::thread([this, frame] { onFrame(frame); }).join();
    }
};

// Only records calls. It never completes a start by itself, which lets a test stay in the starting
// phase as long as it needs.
class FakeCapture final : public MediaSpectrumCapture {
public:
    explicit FakeCapture(std::shared_ptr<FakeCaptureState> state) : m_state(std::move(state)) {}
    ~FakeCapture() override { m_state->destroyed = true; }
    void setOnFrame(FrameCallback onFrame) override { m_state->onFrame = std::move(onFrame); }
    void start(StartCompletion completion) override
    {
        m_state->starts += 1;
        m_state->completion = std::move(completion);
    }
    void stop(std::function<void()> stopped) override
    {
        // The count rises before the callback runs. The callback is optional and has returned, on
        // another thread, before stop() does.
        m_state->stops += 1;
        if (stopped)
            std::thread(stopped).join();
    }

private:
    std::shared_ptr<FakeCaptureState> m_state;
};

class SpectrumStoreTest : public ::testing::Test {
protected:
    // Must be declared before the store: the factory appends to it, and members are destroyed in
    // reverse order, so the list outlives the store.
    std::vector<std::shared_ptr<FakeCaptureState>> captures;
    MediaSpectrumStore store{[this] {
        captures.push_back(std::make_shared<FakeCaptureState>());
        return std::make_unique<FakeCapture>(captures.back());
    }};

    // The error of a failed start. The step and the code 6 make up the message the failure test
    // expects.
    std::exception_ptr refused()
    {
        return std::make_exception_ptr(MediaSpectrumCaptureFailure(
            SystemAudioTapFailure(SystemAudioTapFailure::Step::createTap, 6, AudioSystemFailure::Kind::failed)));
    }
};

} // namespace

TEST_F(SpectrumStoreTest, StartsOneCaptureAndPublishesItsFrames)
{
    // The second call comes before any result of the first and must not build another capture.
    store.start();
    store.start();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0]->starts, 1);
    EXPECT_FALSE(store.isRunning()) << "still starting";
    deliverPostedCalls();
    store.start();
    EXPECT_EQ(captures.size(), 1u) << "a capture still starting counts";

    captures[0]->finishStart();
    EXPECT_TRUE(pumpUntil([&] { return store.isRunning(); }));
    captures[0]->sendFrame(0.5f);
    EXPECT_TRUE(pumpUntil([&] { return store.frame().bands[0] == 0.5f; }));
    EXPECT_EQ(store.bands().size(), 8);

    store.stop();
    EXPECT_FALSE(store.isRunning());
    EXPECT_EQ(store.frame(), MediaSpectrumFrame::zero());
    EXPECT_EQ(captures[0]->stops, 1);
    // Destruction is waited for, not checked at once, because it may need another turn of the
    // event loop.
    EXPECT_TRUE(pumpUntil([&] { return captures[0]->destroyed; })) << "released once torn down";
}

// Results of a capture that is no longer current are dropped: a late success never sets
// isRunning after stop(), and a late frame never overwrites the zero frame.
TEST_F(SpectrumStoreTest, DropsLateResultsOfAStoppedCapture)
{
    store.start();
    store.stop();
    EXPECT_EQ(captures[0]->stops, 1);
    // The stopped capture's callbacks are used on purpose, first with no successor and below with
    // one in place.
    captures[0]->sendFrame(0.7f);
    captures[0]->finishStart();
    deliverPostedCalls();
    EXPECT_FALSE(store.isRunning());
    EXPECT_EQ(store.frame(), MediaSpectrumFrame::zero());

    // Nor may they touch the capture that replaced it.
    store.start();
    ASSERT_EQ(captures.size(), 2u);
    captures[0]->sendFrame(0.7f);
    // A late failure is the riskier case: taken for the new capture's, it would drop that capture
    // and show an error.
    captures[0]->finishStart(refused());
    deliverPostedCalls();
    EXPECT_TRUE(store.hasCapture());
    EXPECT_TRUE(store.errorMessage().isEmpty());
    EXPECT_EQ(store.frame(), MediaSpectrumFrame::zero());
}

TEST_F(SpectrumStoreTest, AFailureIsShownAndARetryStartsANewCapture)
{
    store.start();
    // A frame ahead of the failure must not stay on show, so the store is expected to end at the
    // zero frame.
    captures[0]->sendFrame(0.4f);
    captures[0]->finishStart(refused());
    EXPECT_TRUE(pumpUntil([&] { return !store.errorMessage().isEmpty(); }));
    EXPECT_EQ(store.errorMessage(), QStringLiteral("Create system audio tap failed (6)."));
    EXPECT_FALSE(store.hasCapture());
    EXPECT_FALSE(store.isRunning());
    EXPECT_EQ(store.frame(), MediaSpectrumFrame::zero());
    EXPECT_EQ(captures[0]->stops, 0) << "a failed capture has torn itself down";

    store.start();
    // The old message goes as soon as the retry begins, before the new capture has reported
    // anything.
    EXPECT_TRUE(store.errorMessage().isEmpty());
    ASSERT_EQ(captures.size(), 2u);
    captures[1]->finishStart();
    EXPECT_TRUE(pumpUntil([&] { return store.isRunning(); }));
}

TEST(MediaSpectrumStore, ReleasingTheStoreStopsItsCapture)
{
    // The test holds its own reference, so the counters can be read after the store and its
    // capture are gone.
    auto state = std::make_shared<FakeCaptureState>();
    {
        MediaSpectrumStore store([state] { return std::make_unique<FakeCapture>(state); });
        store.start();
    }
    // No event loop runs between the end of the scope and these checks, so the store's destructor
    // itself has to stop and free the capture.
    EXPECT_EQ(state->stops, 1);
    EXPECT_TRUE(state->destroyed);
}
