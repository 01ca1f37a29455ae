#include "Core/MainThread.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/Storage/HistoryTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

const QString kSaveFailed = QStringLiteral("The recording could not be saved.");
const QString kStartFailed = QStringLiteral("Korvel could not start recording.");

class VoiceRecorderStoreTest : public ::testing::Test {
protected:
    QString folder() const { return home.path() + QStringLiteral("/Recordings"); }

    VoiceRecorderStore& store()
    {
        if (!m_store) {
            makeStore();
            settle();
        }
        return *m_store;
    }

    void makeStore()
    {
        m_store = std::make_unique<VoiceRecorderStore>(audio, folder(), [] { return std::make_unique<HistoryDatabase>(); });
        // Transcription after a save has tests of its own.
        m_store->configure(QStringLiteral("auto"), false);
    }

    // A store whose library load waits at its first file's length until the test releases it.
    void makeStoreHeldWhileLoading()
    {
        audio->holdFileReads();
        makeStore();
        ASSERT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); }));
    }

    void releaseLoad()
    {
        audio->releaseFileReads();
        settle();
    }

    // Waits for the library: its load, searches, index changes and file work.
    void settle() { EXPECT_TRUE(pumpUntil([&] { return m_store->isIdle(); })); }

    // Waits while the library still loads, until the list holds `count` clips.
    void waitForCount(int count) { EXPECT_TRUE(pumpUntil([&] { return m_store->recordingCount() == count; })); }

    // Asks, answers and lets the answer arrive.
    void startGranted()
    {
        store().startRecording();
        ASSERT_FALSE(audio->questions.empty());
        audio->questions.back()(MicrophoneAnswer::granted);
        deliverPostedCalls();
    }

    FakeRecorderState& recorder() { return *audio->recorders.back(); }

    // An audio file with a transcript, dated by its name's order.
    QString addRecording(const QString& id, const QString& transcript = {}, const QString& extension = QStringLiteral("m4a"))
    {
        QDir().mkpath(folder());
        const QString path = folder() + QLatin1Char('/') + id + QLatin1Char('.') + extension;
        writeFile(path, "audio");
        if (!transcript.isEmpty())
            writeRecorderTranscript({transcript, std::nullopt}, path);
        return path;
    }

    TemporaryHome home;
    std::shared_ptr<FakeVoiceAudio> audio = std::make_shared<FakeVoiceAudio>();
    std::unique_ptr<VoiceRecorderStore> m_store;
};

} // namespace

TEST(RecorderLevels, MeterAndDurationText)
{
    EXPECT_NEAR(recorderMeterLevel(-60, -3), std::pow(0.7, 0.65), 1e-5);
    EXPECT_NEAR(recorderMeterLevel(-60, -3), 0.793, 0.001);
    EXPECT_DOUBLE_EQ(recorderMeterLevel(-160, -160), kRecorderRestingLevel);
    EXPECT_DOUBLE_EQ(recorderMeterLevel(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(recorderMeterLevel(std::nanf(""), std::nanf("")), kRecorderRestingLevel);

    const std::pair<double, const char*> cases[] = {{65.9, "01:05"}, {0, "00:00"}, {-1, "00:00"}, {6005, "100:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(recorderDurationText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(VoiceRecorderStoreTest, UntilTheLibraryArrivesTheListIsEmptyAndASearchWaitsForIt)
{
    const QString older = addRecording(QStringLiteral("5D0B7C2E-2222-4000-8000-0000000000A1"), QStringLiteral("budget review"));
    addRecording(QStringLiteral("5D0B7C2E-2222-4000-8000-0000000000A2"));
    makeStoreHeldWhileLoading();
    int arrivals = 0;
    QObject::connect(m_store.get(), &VoiceRecorderStore::isLoadingChanged, [&] { ++arrivals; });
    EXPECT_TRUE(store().isLoading());
    EXPECT_EQ(store().recordingCount(), 0);
    EXPECT_TRUE(store().filteredRecordings().empty());
    EXPECT_FALSE(store().selectedRecordingID());
    EXPECT_EQ(store().libraryError(), QString());
    EXPECT_EQ(store().errorMessage(), QString());

    // Matched through the transcript index the load writes.
    store().setQuery(QStringLiteral("budget"));
    releaseLoad();
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(store().recordingCount(), 2);
    ASSERT_EQ(store().filteredRecordings().size(), 1u);
    EXPECT_EQ(store().filteredRecordings().front().path, older);
    EXPECT_EQ(store().selectedRecordingID(), store().recordings().front().id);
    EXPECT_EQ(store().libraryError(), QString());
}

TEST_F(VoiceRecorderStoreTest, ARecordingFinishedWhileLoadingIsListedOnceAndKeepsTheSelection)
{
    addRecording(QStringLiteral("5D0B7C2E-2222-4000-8000-0000000000A1"));
    makeStoreHeldWhileLoading();
    startGranted();
    recorder().time = 3;
    store().stopRecording();
    waitForCount(1);
    ASSERT_EQ(store().recordingCount(), 1);
    const QUuid made = store().recordings().front().id;
    EXPECT_EQ(store().selectedRecordingID(), made);

    // Deleted before the library arrives, a second one stays out of it.
    startGranted();
    store().stopRecording();
    waitForCount(2);
    ASSERT_EQ(store().recordingCount(), 2);
    store().deleteRecording(store().recordings().front());
    waitForCount(1);
    ASSERT_EQ(store().recordingCount(), 1);

    releaseLoad();
    ASSERT_EQ(store().recordingCount(), 2);
    EXPECT_EQ(store().recordings().front().id, made);
    EXPECT_EQ(store().recordings().front().duration, 3);
    EXPECT_NE(store().recordings().back().id, made);
    EXPECT_EQ(store().selectedRecordingID(), made);
}

TEST_F(VoiceRecorderStoreTest, GuardsKeepTheStoreIdle)
{
    // A start while the question is open asks nothing more.
    store().startRecording();
    store().startRecording();
    EXPECT_EQ(audio->questions.size(), 1u);
    EXPECT_TRUE(store().isStartingRecording());
    EXPECT_TRUE(store().isBusyForUpdate());

    // A meeting that begins before the answer keeps the recorder from starting.
    bool meetingRecords = false;
    store().setCanStartRecording([&] { return !meetingRecords; });
    meetingRecords = true;
    audio->questions.back()(MicrophoneAnswer::granted);
    deliverPostedCalls();
    EXPECT_FALSE(store().isRecording());
    EXPECT_FALSE(store().isStartingRecording());
    EXPECT_TRUE(audio->recorders.empty());

    // While the meeting records nothing is asked.
    store().startRecording();
    EXPECT_EQ(audio->questions.size(), 1u);

    // Each answer but a grant says what stands in the way: only a refusal asks for access.
    meetingRecords = false;
    const struct {
        MicrophoneAnswer answer;
        const char* message;
    } answers[] = {
        {MicrophoneAnswer::refused, "Microphone access is required to record. Enable it in system settings."},
        {MicrophoneAnswer::noSoundServer, "No sound server answers. Start PulseAudio or PipeWire to record."},
        {MicrophoneAnswer::noMicrophone, "Connect a microphone to record."},
        {MicrophoneAnswer::failed, "Korvel could not start recording."},
    };
    for (const auto& test : answers) {
        SCOPED_TRACE(test.message);
        store().startRecording();
        audio->questions.back()(test.answer);
        deliverPostedCalls();
        EXPECT_EQ(store().errorMessage(), QString::fromUtf8(test.message));
        EXPECT_FALSE(store().isRecording());
        EXPECT_FALSE(store().isBusyForUpdate());
    }
}

TEST_F(VoiceRecorderStoreTest, PauseResumeAndStopKeepTheDurations)
{
    store().setQuery(QStringLiteral("nothing matches this"));
    startGranted();
    ASSERT_TRUE(store().isRecording());
    recorder().time = 2;
    recorder().meter = {-60, -3};
    store().updateMeter();
    EXPECT_NEAR(store().meterLevels().back(), 0.793, 0.001);
    EXPECT_EQ(store().elapsedTime(), 2);

    store().togglePauseRecording();
    EXPECT_TRUE(store().isPaused());
    EXPECT_FALSE(recorder().recording);
    EXPECT_EQ(store().meterLevels(), std::vector<double>(kRecorderLevelCount, kRecorderRestingLevel));
    store().togglePauseRecording();
    EXPECT_FALSE(store().isPaused());
    EXPECT_TRUE(recorder().recording);

    recorder().time = 5.5;
    store().togglePauseRecording();
    store().stopRecording(); // while paused
    settle();
    EXPECT_FALSE(store().isRecording());
    EXPECT_TRUE(recorder().stopped);
    ASSERT_EQ(store().recordingCount(), 1);
    const RecorderRecording saved = store().recordings().front();
    EXPECT_EQ(saved.duration, 5.5);
    EXPECT_EQ(QFileInfo(saved.path).fileName(), saved.id.toString(QUuid::WithoutBraces).toUpper() + ".m4a");
    EXPECT_EQ(store().query(), QString());
    ASSERT_EQ(store().filteredRecordings().size(), 1u);
    EXPECT_EQ(store().selectedRecordingID(), saved.id);
    EXPECT_FALSE(store().isBusyForUpdate());

    // A finish the recorder reports after the stop changes nothing.
    recorder().events({AudioRecorderEvent::Kind::finished, false, {}});
    recorder().events({AudioRecorderEvent::Kind::encodingFailed, false, QStringLiteral("late")});
    deliverPostedCalls();
    EXPECT_EQ(store().recordingCount(), 1);
    EXPECT_EQ(store().errorMessage(), QString());
    EXPECT_TRUE(QFileInfo::exists(saved.path));
}

// The update controller waits for these announcements; the last one of a recording comes
// once its file is closed.
TEST_F(VoiceRecorderStoreTest, AnnouncesBusyForUpdateUntilTheFileIsClosed)
{
    std::vector<bool> announced;
    QObject::connect(&store(), &RecorderStore::isBusyForUpdateChanged,
                     [&] { announced.push_back(store().isBusyForUpdate()); });
    const std::function<void()> ends[] = {
        [&] { store().stopRecording(); },
        [&] {
            recorder().events({AudioRecorderEvent::Kind::encodingFailed, false, QStringLiteral("Disk full")});
            deliverPostedCalls();
        },
    };
    for (const auto& end : ends) {
        startGranted();
        ASSERT_FALSE(announced.empty());
        EXPECT_TRUE(announced.back());
        announced.clear();
        end();
        settle();
        EXPECT_FALSE(store().isBusyForUpdate());
        ASSERT_FALSE(announced.empty());
        EXPECT_FALSE(announced.back());
    }
}

// The recorder's stop waits for the audio's tail and the finished file: the main loop runs
// meanwhile, an update keeps waiting, and the clip is listed with the tail once it is done.
TEST_F(VoiceRecorderStoreTest, StopsTheRecorderOffTheMainThread)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"stop", [&] { store().stopRecording(); }},
        {"finished by the recorder",
         [&] {
             recorder().events({AudioRecorderEvent::Kind::finished, true, {}});
             deliverPostedCalls();
         }},
        {"failed resume",
         [&] {
             store().togglePauseRecording();
             recorder().failRecord = true;
             store().togglePauseRecording();
         }},
    };
    int listed = 0;
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        startGranted();
        recorder().time = 2;
        audio->holdStops();
        end.end();
        EXPECT_FALSE(store().isRecording());
        bool mainLoopRan = false;
        postToMainThread([&] { mainLoopRan = true; });
        EXPECT_TRUE(pumpUntil([&] { return mainLoopRan && audio->isStopWaiting(); }));
        EXPECT_EQ(audio->heldStopsOnMainThread, 0);
        EXPECT_TRUE(store().isBusyForUpdate());
        EXPECT_EQ(store().recordingCount(), listed);

        recorder().time = 2.25; // the tail handed on by the stop
        audio->releaseStops();
        settle();
        EXPECT_TRUE(recorder().stopped);
        EXPECT_FALSE(store().isBusyForUpdate());
        ASSERT_EQ(store().recordingCount(), ++listed);
        EXPECT_EQ(store().recordings().front().duration, 2.25);
        EXPECT_EQ(store().selectedRecordingID(), store().recordings().front().id);
    }
}

TEST_F(VoiceRecorderStoreTest, FailuresKeepWhatPlays)
{
    // A resume that fails keeps the clip recorded before the pause.
    startGranted();
    recorder().time = 3;
    store().togglePauseRecording();
    recorder().failRecord = true;
    store().togglePauseRecording();
    settle();
    EXPECT_FALSE(store().isRecording());
    EXPECT_FALSE(store().isPaused());
    EXPECT_EQ(store().errorMessage(), kStartFailed);
    ASSERT_EQ(store().recordingCount(), 1);
    EXPECT_EQ(store().recordings().front().duration, 3);

    // An encoder failure after a few seconds keeps the playable part with the encoder's words.
    startGranted();
    recorder().time = 4;
    audio->durations[recorder().path] = 2.5;
    recorder().events({AudioRecorderEvent::Kind::encodingFailed, false, QStringLiteral("No space left on device")});
    deliverPostedCalls();
    settle();
    EXPECT_FALSE(store().isRecording());
    EXPECT_EQ(store().errorMessage(), QStringLiteral("No space left on device"));
    ASSERT_EQ(store().recordingCount(), 2);
    EXPECT_EQ(store().recordings().front().duration, 2.5);
    EXPECT_TRUE(QFileInfo::exists(store().recordings().front().path));

    // Nothing playable: the file goes and the clip is not listed.
    startGranted();
    const QString path = recorder().path;
    recorder().events({AudioRecorderEvent::Kind::encodingFailed, false, QStringLiteral("No space left on device")});
    deliverPostedCalls();
    settle();
    EXPECT_EQ(store().errorMessage(), kSaveFailed);
    EXPECT_EQ(store().recordingCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(path));

    // A recorder that does not start leaves no file behind.
    audio->failFirstRecord = true;
    startGranted();
    EXPECT_FALSE(store().isRecording());
    EXPECT_EQ(store().errorMessage(), kStartFailed);
    EXPECT_FALSE(QFileInfo::exists(recorder().path));
}

TEST_F(VoiceRecorderStoreTest, PlaybackPausesResumesAndStartsOverAfterTheEnd)
{
    const QString path = addRecording(QStringLiteral("8E2C5B1A-1111-4000-8000-000000000001"));
    audio->durations[path] = 10;
    const RecorderRecording clip = store().recordings().front();

    store().play(clip);
    settle();
    ASSERT_TRUE(store().isPlaying());
    auto& player = *audio->players.back();
    player.time = 4;
    store().play(clip); // pauses
    EXPECT_FALSE(store().isPlaying());
    EXPECT_EQ(store().playbackTime(), 4);
    store().play(clip); // continues where it paused
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.time, 4);

    player.playing = false;
    player.time = 10;
    player.finished();
    deliverPostedCalls();
    EXPECT_FALSE(store().isPlaying());
    EXPECT_EQ(store().playbackTime(), 10);
    EXPECT_EQ(store().playingRecordingID(), clip.id);
    store().play(clip);
    EXPECT_TRUE(store().isPlaying());
    EXPECT_EQ(player.time, 0);
    EXPECT_EQ(audio->players.size(), 1u);

    // Seeking clamps and ignores what is not a number.
    const std::pair<double, double> seeks[] = {{-3, 0}, {99, 10}, {6.5, 6.5}};
    for (const auto& [to, expected] : seeks) {
        store().seek(clip, to, false);
        EXPECT_EQ(store().playbackTime(), expected) << to;
    }
    store().seek(clip, std::numeric_limits<double>::quiet_NaN(), false);
    store().seek(clip, std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(store().playbackTime(), 6.5);

    // A finish from a player the store let go changes nothing.
    store().stopPlayback();
    player.finished();
    deliverPostedCalls();
    EXPECT_EQ(store().playbackTime(), 0);
    EXPECT_EQ(store().playingRecordingID(), std::nullopt);

    // Starting a recording stops playback; playing is refused while it runs.
    store().play(clip);
    startGranted();
    EXPECT_EQ(store().playingRecordingID(), std::nullopt);
    store().play(clip);
    EXPECT_FALSE(store().isPlaying());
}

TEST_F(VoiceRecorderStoreTest, PlayerFailuresAreReported)
{
    const QString path = addRecording(QStringLiteral("8E2C5B1A-1111-4000-8000-000000000002"));
    const RecorderRecording clip = store().recordings().front();
    audio->failPlayerCreation = true;
    store().play(clip);
    settle();
    EXPECT_EQ(store().errorMessage(), QStringLiteral("The audio file could not be opened: Invalid data"));
    EXPECT_EQ(store().playingRecordingID(), std::nullopt);

    audio->failPlayerCreation = false;
    store().seek(clip, 1, false);
    settle();
    audio->players.back()->failPlay = true;
    store().play(clip);
    EXPECT_EQ(store().errorMessage(), QStringLiteral("Korvel could not play this recording."));
    EXPECT_FALSE(store().isPlaying());
    EXPECT_EQ(store().playingRecordingID(), clip.id);
}

TEST_F(VoiceRecorderStoreTest, AMissingFileRemovesTheClipAndItsIndexRow)
{
    const QString path = addRecording(QStringLiteral("8E2C5B1A-1111-4000-8000-000000000003"), QStringLiteral("budget review"));
    addRecording(QStringLiteral("8E2C5B1A-1111-4000-8000-000000000004"));
    const auto& recordings = store().recordings();
    ASSERT_EQ(recordings.size(), 2u);
    store().setQuery(QStringLiteral("budget"));
    settle();
    ASSERT_EQ(store().filteredRecordings().size(), 1u);
    const RecorderRecording clip = store().filteredRecordings().front();

    QFile::remove(path);
    store().play(clip);
    settle();
    EXPECT_EQ(store().errorMessage(), QStringLiteral("The saved audio file is no longer available."));
    EXPECT_EQ(store().recordingCount(), 1);
    EXPECT_TRUE(store().filteredRecordings().empty());
    EXPECT_TRUE(HistoryDatabase().searchTranscripts(QStringLiteral("budget"), 10).empty());

    // An open clip's file is checked too: gone, the clip stops and leaves the library.
    const RecorderRecording other = store().recordings().front();
    store().seek(other, 1, false);
    settle();
    ASSERT_EQ(store().playingRecordingID(), other.id);
    QFile::remove(other.path);
    store().seek(other, 2, false);
    settle();
    EXPECT_EQ(store().errorMessage(), QStringLiteral("The saved audio file is no longer available."));
    EXPECT_EQ(store().playingRecordingID(), std::nullopt);
    EXPECT_EQ(store().recordingCount(), 0);
}

// Opening a clip reads its file and opens the output on the playback's worker: while the read
// is held, play and seek return, a second click does not open the clip again, and what they
// asked for is carried out once it is open. A newer clip's open drops the older one's.
TEST_F(VoiceRecorderStoreTest, WhileAClipOpensPlayAndSeekReturnAtOnce)
{
    const QString first = addRecording(QStringLiteral("6A0B7C2E-3333-4000-8000-0000000000C1"));
    const QString second = addRecording(QStringLiteral("6A0B7C2E-3333-4000-8000-0000000000C2"));
    audio->durations[first] = audio->durations[second] = 10;
    ASSERT_EQ(store().recordingCount(), 2);
    const auto& listed = store().recordings();
    const RecorderRecording clip = listed[0].path == first ? listed[0] : listed[1];
    const RecorderRecording next = listed[0].path == first ? listed[1] : listed[0];
    audio->holdFileReads();
    // Lets reads on the main thread go every ten seconds, so that such code fails instead of hanging.
    std::promise<void> finished;
    std::thread guard([&, done = finished.get_future()] {
        while (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
            audio->releaseFileReads();
    });

    store().play(clip);
    EXPECT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); })) << "the open ran on the main thread";
    EXPECT_FALSE(store().isPlaying());
    store().play(clip); // a second click: paused once open
    store().seek(clip, 6, true); // plays from 6 once open
    EXPECT_EQ(store().playbackTime(), 6);
    audio->releaseFileReads();
    settle();
    ASSERT_EQ(audio->players.size(), 1u);
    EXPECT_TRUE(store().isPlaying());
    EXPECT_TRUE(audio->players.back()->playing);
    EXPECT_EQ(audio->players.back()->time, 6);

    audio->holdFileReads();
    store().play(next);
    EXPECT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); }));
    store().play(clip);
    audio->releaseFileReads();
    settle();
    ASSERT_EQ(audio->players.size(), 3u);
    EXPECT_EQ(store().playingRecordingID(), clip.id);
    EXPECT_TRUE(audio->players.back()->playing);
    EXPECT_EQ(audio->players.back()->path, first);
    EXPECT_FALSE(audio->players[1]->playing) << "the overtaken open plays nothing";

    // A store that goes while a clip opens lets its player go before it is gone itself.
    audio->holdFileReads();
    store().play(next);
    EXPECT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); }));
    audio->releaseFileReads();
    m_store.reset();
    ASSERT_EQ(audio->players.size(), 4u);
    EXPECT_TRUE(audio->players.back()->closed);
    finished.set_value();
    guard.join();
}

// Another writer holding the history database makes the index wait for SQLite's busy
// timeout; the wait is the library worker's, so each call returns at once and its result
// arrives once the other writer lets go.
TEST_F(VoiceRecorderStoreTest, WhileAnotherConnectionHoldsTheIndexNoCallWaitsForIt)
{
    const QString kept = addRecording(QStringLiteral("6A0B7C2E-3333-4000-8000-0000000000A1"), QStringLiteral("budget review"));
    const QString deleted = addRecording(QStringLiteral("6A0B7C2E-3333-4000-8000-0000000000A2"), QStringLiteral("budget plan"));
    ASSERT_EQ(store().recordingCount(), 2);
    RawDatabase other(HistoryDatabase().databasePath());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));

    store().setQuery(QStringLiteral("budget"));
    EXPECT_EQ(store().libraryError(), QString());
    for (const RecorderRecording& recording : store().recordings())
        if (recording.path == deleted)
            store().deleteRecording(recording); // its index row waits too
    EXPECT_EQ(store().libraryError(), QString());

    other.exec(QStringLiteral("COMMIT"));
    settle();
    EXPECT_EQ(store().libraryError(), QString());
    ASSERT_EQ(store().filteredRecordings().size(), 1u);
    EXPECT_EQ(store().filteredRecordings().front().path, kept);
    EXPECT_EQ(HistoryDatabase().searchTranscripts(QStringLiteral("budget"), 10).size(), 1u);
}

// A finished clip's file, read back after an encoder failure, is read on a worker: while the
// read is held the main thread goes on, and a deletion asked for meanwhile waits behind it.
TEST_F(VoiceRecorderStoreTest, WhileAFileReadIsHeldNoCallWaitsForIt)
{
    const QString older = addRecording(QStringLiteral("6A0B7C2E-3333-4000-8000-0000000000B1"));
    store();
    startGranted();
    recorder().time = 4;
    audio->durations[recorder().path] = 2.5;
    audio->holdFileReads();
    // Lets a read on the main thread go after ten seconds, so that such code fails instead of hanging.
    std::promise<void> finished;
    std::thread guard([&, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
            audio->releaseFileReads();
    });

    recorder().events({AudioRecorderEvent::Kind::encodingFailed, false, QStringLiteral("No space left on device")});
    deliverPostedCalls();
    EXPECT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); }));
    EXPECT_FALSE(store().isRecording());
    EXPECT_EQ(store().recordingCount(), 1);
    store().deleteRecording(store().recordings().front());
    EXPECT_EQ(store().recordingCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(older));

    audio->releaseFileReads();
    settle();
    finished.set_value();
    guard.join();
    ASSERT_EQ(store().recordingCount(), 1);
    EXPECT_NE(store().recordings().front().path, older);
    EXPECT_EQ(store().recordings().front().duration, 2.5);
    EXPECT_EQ(store().errorMessage(), QStringLiteral("No space left on device"));
    EXPECT_FALSE(QFileInfo::exists(older));
}
