// One recording through the test services' PulseAudio server: start, mark, pause, resume
// and stop with the real capture, then the saved meeting and its two tracks.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingLibraryStore.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/SystemSleep/SystemSleep.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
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
    MeetingAudioCapture capture{audio, sleep};
    MeetingLibraryStore store(MeetingStoreParts{
        .capture = std::make_unique<MeetingAudioCaptureControl>(capture),
        .analyzer = nullptr,
        .directory = library.path(),
        .trashItem = [](const QString& path) { QDir(path).removeRecursively(); },
        .clock = SystemClock::shared(),
        .scheduler = QtScheduler::shared(),
        .systemLocale = [] { return QStringLiteral("en_US"); },
    });
    ASSERT_TRUE(pumpUntil([&] { return !store.isLoading(); }));

    MeetingEventContext event;
    event.title = QStringLiteral("Weekly sync");
    store.start(event);
    ASSERT_TRUE(pumpUntil([&] { return store.isRecording() || !store.isStarting(); }, 10000));
    ASSERT_TRUE(store.isRecording()) << store.errorMessage().value_or(QString()).toStdString();
    const QUuid id = *store.activeMeetingID();

    ASSERT_TRUE(pumpUntil([&] { return store.elapsed() >= 1.0; }, 10000));
    store.markMoment();
    ASSERT_TRUE(pumpUntil([&] { return store.markedMoment().has_value(); }));
    store.togglePause();
    ASSERT_TRUE(pumpUntil([&] { return store.isPaused() && !store.isChangingPause(); }));
    pumpFor(500);
    store.togglePause();
    ASSERT_TRUE(pumpUntil([&] { return !store.isPaused() && !store.isChangingPause(); }));
    ASSERT_TRUE(pumpUntil([&] { return store.elapsed() >= 2.0; }, 10000));
    store.stop();
    ASSERT_TRUE(pumpUntil([&] { return !store.isRecording() && !store.isStopping(); }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return !store.analyzingMeetingID() && store.pendingAnalysis().isEmpty(); }, 10000));

    // The last save is written on the store's worker; wait until the file has caught up.
    MeetingRecord saved;
    ASSERT_TRUE(pumpUntil([&] {
        saved = decodeMeetingRecord(readFile(meetingRecordPath(library.path(), id)));
        return !store.records().isEmpty() && store.records().first() == saved;
    }, 10000)) << "the saved file never matched the library's record";
    // Saved as recorded, then queued: without an analyzer its run fails at once.
    EXPECT_TRUE(saved.status == MeetingStatus::recorded
                || (saved.status == MeetingStatus::failed
                    && saved.errorMessage == QStringLiteral("Meeting analysis is not available on this computer.")))
        << rawString(saved.status).toStdString() << " " << saved.errorMessage.value_or(QString()).toStdString();
    EXPECT_GE(saved.duration, 2.0);
    EXPECT_LT(saved.duration, 4.0); // the pause is not counted
    ASSERT_EQ(saved.bookmarks.size(), 1);
    EXPECT_GE(saved.bookmarks.first().time, 1.0);
    for (const std::optional<QString>& name : {saved.microphoneFile, saved.systemFile}) {
        ASSERT_TRUE(name);
        const TrackContents track = readTrack(meetingFolderPath(library.path(), id) + QLatin1Char('/') + *name);
        EXPECT_GT(track.samples.size(), 0u) << name->toStdString();
    }
}

} // namespace
