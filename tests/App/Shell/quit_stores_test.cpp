/*
 * Checks how the quit stores stop a voice recorder that has not begun to record yet. A fake
 * recorder holds the starting state until the test runs it, and one log takes both its stops and
 * the completion callback, which shows their order.
 */
#include "App/Shell/KorvelQuitStores.h"
#include "Modules/Recorder/RecorderStore.h"
#include "tests/support/FakeMeetingStore.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvel;

namespace {

// A voice recorder that logs its stops and changes state when the test says so.
class StartingRecorder final : public RecorderStore {
public:
    int recordingCount() const override { return 0; }
    bool isRecording() const override { return recording; }
    bool isStartingRecording() const override { return starting; }
    bool isTranscribing() const override { return false; }
    bool isPaused() const override { return false; }
    double elapsedTime() const override { return 0; }
    void configure(const QString&, bool) override {}
    void stopRecording() override { log << QStringLiteral("stop"); }

    void run()
    {
        // Both flags change before either signal, so a slot on the first signal already sees a
        // running recorder.
        starting = false;
        recording = true;
        emit isStartingRecordingChanged();
        emit isRecordingChanged();
    }

    bool starting = true;
    bool recording = false;
    QStringList log;
};

} // namespace

// A recording still starting is stopped once it runs, and the quit hears of it once.
TEST(KorvelQuitStores, StopsAStartingRecorderOnceItRunsAndReportsOnce)
{
    QStringList meetingLog;
    test::FakeMeetingStore meetings{meetingLog};
    StartingRecorder recorder;
    KorvelQuitStores stores(meetings, recorder);
    EXPECT_TRUE(stores.recorderIsBusy());

    int finished = 0;
    stores.stopRecorder([&] {
        recorder.log << QStringLiteral("finished");
        ++finished;
    });
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(recorder.log.isEmpty());

    recorder.run();
    EXPECT_EQ(recorder.log, (QStringList{QStringLiteral("stop"), QStringLiteral("finished")}));
    // The fake still says it is recording after its stop, so this repeats the signal when the end
    // has already been reported. A connection left active would count a second finish.
    emit recorder.isRecordingChanged();
    EXPECT_EQ(finished, 1);
}
