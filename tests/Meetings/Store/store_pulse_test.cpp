// One recording through the test services' PulseAudio server: start, mark, pause, resume
// and stop with the real capture, then the saved meeting and its two tracks. Playback of
// generated tracks on the same server when some or all of them are missing.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingHub.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "TestDoubles/NoSystemSleep.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/support/SystemMeetingStoreParts.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

TEST(MeetingStoreOnPulse, StartMarkPauseResumeStop)
{
    QTemporaryDir library;
    PulseAudioCaptureSystem audio;
    NoSystemSleep sleep;
    auto capture = std::make_shared<MeetingAudioCapture>(audio, sleep);
    MeetingHub store(systemMeetingStoreParts(library.path(), capture));
    ASSERT_TRUE(pumpUntil([&] { return !store.list().isLoading(); }));

    MeetingEventContext event;
    event.title = QStringLiteral("Weekly sync");
    QElapsedTimer wall; // from before the start to after the stop: the recording lies within it
    wall.start();
    store.recording().start(event);
    ASSERT_TRUE(pumpUntil([&] { return store.recording().isRecording() || !store.recording().isStarting(); }, 60000));
    ASSERT_TRUE(store.recording().isRecording()) << store.recording().errorMessage().value_or(QString()).toStdString();
    const QUuid id = *store.recording().activeMeetingID();

    ASSERT_TRUE(pumpUntil([&] { return store.recording().elapsed() >= 1.0; }, 60000));
    store.recording().markMoment();
    ASSERT_TRUE(pumpUntil([&] { return store.recording().markedMoment().has_value(); }));
    store.recording().togglePause();
    ASSERT_TRUE(pumpUntil([&] { return store.recording().isPaused() && !store.recording().isChangingPause(); }));
    // A stretch of real time paused (it lasts at least this long, whatever the load), which the
    // recorded duration leaves out.
    constexpr int kPausedMs = 1500;
    pumpFor(kPausedMs);
    store.recording().togglePause();
    ASSERT_TRUE(pumpUntil([&] { return !store.recording().isPaused() && !store.recording().isChangingPause(); }));
    ASSERT_TRUE(pumpUntil([&] { return store.recording().elapsed() >= 2.0; }, 60000));
    store.recording().stop();
    ASSERT_TRUE(pumpUntil([&] { return !store.recording().isRecording() && !store.recording().isStopping(); }, 60000));
    const double wallSeconds = wall.elapsed() / 1000.0;
    ASSERT_TRUE(pumpUntil([&] { return !store.processing().analyzingMeetingID() && store.processing().pendingAnalysis().isEmpty(); }, 60000));

    // The last save is written on the store's worker; wait until the file has caught up.
    MeetingRecord saved;
    ASSERT_TRUE(pumpUntil([&] {
        saved = decodeMeetingRecord(readFile(meetingRecordPath(library.path(), id)));
        return !store.list().records().isEmpty() && store.list().records().first() == saved;
    }, 60000)) << "the saved file never matched the library's record";
    // Saved as recorded, then queued: without an analyzer its run fails at once.
    EXPECT_TRUE(saved.status == MeetingStatus::recorded
                || (saved.status == MeetingStatus::failed
                    && saved.errorMessage == QStringLiteral("Meeting analysis is not available on this computer.")))
        << rawString(saved.status).toStdString() << " " << saved.errorMessage.value_or(QString()).toStdString();
    EXPECT_GE(saved.duration, 2.0);
    // The pause is not counted: what was recorded is at most the wall time less the pause.
    EXPECT_LE(saved.duration, wallSeconds - kPausedMs / 1000.0) << "of " << wallSeconds << " s";
    ASSERT_EQ(saved.bookmarks.size(), 1);
    EXPECT_GE(saved.bookmarks.first().time, 1.0);
    for (const std::optional<QString>& name : {saved.microphoneFile, saved.systemFile}) {
        ASSERT_TRUE(name);
        const TrackContents track = readTrack(meetingFolderPath(library.path(), id) + QLatin1Char('/') + *name);
        EXPECT_GT(track.samples.size(), 0u) << name->toStdString();
    }
}

// A library of one ready meeting with two generated one-second tracks.
class PlaybackOnPulse : public ::testing::Test {
protected:
    QTemporaryDir library;
    MeetingRecord meeting;
    std::unique_ptr<MeetingHub> store;

    void SetUp() override
    {
        meeting.event.title = QStringLiteral("Review");
        meeting.status = MeetingStatus::ready;
        meeting.duration = 1;
        meeting.microphoneFile = QStringLiteral("microphone.caf");
        meeting.systemFile = QStringLiteral("system.caf");
        const QString folder = meetingFolderPath(library.path(), meeting.id);
        QDir().mkpath(folder);
        writeFile(meetingRecordPath(library.path(), meeting.id), encodeMeetingRecord(meeting));
        for (const QString& name : {*meeting.microphoneFile, *meeting.systemFile})
            writeTrack(folder + QLatin1Char('/') + name, 48000, std::vector<float>(48000, 0.1f));
        store = std::make_unique<MeetingHub>(
            systemMeetingStoreParts(library.path(), nullptr, std::make_shared<PulseAudioPlaybackOutput>()));
        ASSERT_TRUE(pumpUntil([&] { return !store->list().isLoading(); }));
    }
    void removeTrack(const QString& name) { QFile::remove(meetingFolderPath(library.path(), meeting.id) + QLatin1Char('/') + name); }
};

TEST_F(PlaybackOnPulse, AMissingTrackIsSkippedWithAWarning)
{
    removeTrack(*meeting.systemFile);
    store->playback().play(meeting);
    ASSERT_TRUE(pumpUntil([&] { return store->playback().playbackClock().time() > 0.2 || !store->playback().playingMeetingID(); }, 60000));
    EXPECT_EQ(store->playback().playingMeetingID(), meeting.id);
    EXPECT_EQ(store->recording().errorMessage(),
              QStringLiteral("Some meeting audio is unavailable. Playing the tracks that could be opened."));
    ASSERT_TRUE(pumpUntil([&] { return !store->playback().isPlaying(); }, 60000)); // the end
    EXPECT_EQ(store->playback().playbackClock().time(), 1);
}

TEST_F(PlaybackOnPulse, WithNoTrackLeftPlaybackStopsAndSaysWhy)
{
    removeTrack(*meeting.microphoneFile);
    removeTrack(*meeting.systemFile);
    store->playback().seek(meeting, 0.5, true);
    EXPECT_EQ(store->playback().playbackClock().time(), 0.5);
    ASSERT_TRUE(pumpUntil([&] { return store->recording().errorMessage().has_value(); }, 60000));
    EXPECT_TRUE(store->recording().errorMessage()->startsWith(QStringLiteral("This recording could not be played. ")));
    EXPECT_FALSE(store->playback().playingMeetingID());
    EXPECT_FALSE(store->playback().isPlaying());
    EXPECT_EQ(store->playback().playbackClock().time(), 0);
}

} // namespace
