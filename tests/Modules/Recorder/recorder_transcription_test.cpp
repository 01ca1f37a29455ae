/*
 * Drives transcription with a scripted recogniser, fake audio and a hand-moved clock, from
 * collecting results to saving, indexing, retrying and cancelling. The fixture makes the store
 * lazily: a test first lays out files and settings, and its first use of the store acts as a start
 * of the app. Dropping the store and asking again acts as a restart over the same folder. Worker
 * threads answer through posted calls, so tests pump until a state is reached, or hold a run at a
 * gate to act while it is under way.
 */
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/RecorderTranscription.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Recorder/VoiceRecorderTranscriber.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/Modules/Recorder/RecorderAudioFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FakeSpeechFramework.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ThreadStates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;
using namespace korvel::test;
using Kind = RecorderSpeechModelState::Kind;

namespace {

// Given as a result's start, it makes the length NaN as well, since end - NaN is NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SpeechResult result(std::vector<SpeechRun> runs, double start, double end, bool isFinal = true)
{
    return {{std::move(runs)}, {start, end - start}, isFinal};
}

// The length is not checked, so bad times can be built on purpose: 3 to 2 gives a length of -1,
// and an infinite end gives an infinite length.
SpeechRun run(const char* text, double start, double end) { return {QString::fromUtf8(text), SpeechTimeRange{start, end - start}}; }
SpeechRun untimed(const char* text) { return {QString::fromUtf8(text), std::nullopt}; }

// The later run of each sentence carries its own leading space, so runs join as they are, while
// the two results are joined by a space: "hello world see you".
const std::vector<SpeechResult> kTwoSentences = {
    result({run("hello", 0.5, 0.9), run(" world", 0.9, 1.4)}, 0.5, 1.4),
    result({run("see", 2.0, 2.3), run(" you", 2.3, 2.6)}, 2.0, 2.6),
};

// Answers with a gate: the test ends it with success or an error; a cancelled token ends it too.
struct InstallGate {
    std::promise<QString> outcome; // empty for success, else the failure's text
    // Shared because the installation calls get() twice, which a plain future does not allow. It
    // is made from outcome, so it has to be declared after it.
    std::shared_future<QString> ended = outcome.get_future().share();
    // Atomic because the installation counts on a worker thread while the test reads the count on
    // its own.
    std::atomic<int> started = 0;
};

class GatedInstallation : public SpeechAssetInstallation {
public:
    explicit GatedInstallation(std::shared_ptr<InstallGate> gate) : m_gate(std::move(gate)) {}
    void downloadAndInstall(const CancellationToken& token) override
    {
        // Counted before the wait, so a test that sees 1 knows the download is under way and not
        // yet ended.
        ++m_gate->started;
        // Waits in steps of 5 ms instead of blocking, so that a cancelled token is noticed while
        // the gate is still closed.
        while (m_gate->ended.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            token.throwIfCancelled();
        if (!m_gate->ended.get().isEmpty())
            throw KorvelError(m_gate->ended.get());
    }

private:
    // Shared with the test, so the gate stays valid for whichever of the two lets go last.
    std::shared_ptr<InstallGate> m_gate;
};

class RecorderTranscriptionTest : public ::testing::Test {
protected:
    RecorderTranscriptionTest()
    {
        speech->transcriberLocales = {QStringLiteral("en_US")};
        speech->script = kTwoSentences;
    }

    // The recordings folder; a test may put it elsewhere.
    virtual QString folder() const { return home.path() + QStringLiteral("/Recordings"); }

    VoiceRecorderStore& store()
    {
        // Made on first use, so clips, the speech status and the two flags must be set before the
        // first call, direct or through clip(). With autoTranscribe on, that call also transcribes
        // clips found without a transcript, and settle() has waited for this by the time it
        // returns.
        if (!m_store) {
            m_store = std::make_unique<VoiceRecorderStore>(
                audio, folder(),
                [this]() -> std::unique_ptr<HistoryDatabase> {
                    // Read when the store asks for its database, not when the fixture is built, so
                    // a test can still clear withDatabase in its first lines.
                    return withDatabase ? std::make_unique<HistoryDatabase>() : nullptr;
                },
                RecorderSpeech{speech, QStringLiteral("en_US")}, SystemClock::shared(), scheduler);
            m_store->configure(QStringLiteral("auto"), autoTranscribe);
            settle();
        }
        return *m_store;
    }

    // Waits for the speech model check, any transcription and the library's work to end.
    void settle()
    {
        // The conditions are tested together because one piece of work can start another: a
        // finished run still has files and an index row to write. It uses m_store directly, so a
        // store must already exist. A download held at a gate would keep this waiting.
        EXPECT_TRUE(pumpUntil([&] {
            return m_store->isIdle() && m_store->speechModelState().kind != Kind::checking &&
                   m_store->speechModelState().kind != Kind::downloading && !m_store->isTranscribing();
        }));
    }

    QString addClip(const QString& id, double seconds = 0.3)
    {
        // Writes the file without telling the store, so a clip is found only by a store made
        // afterwards. The id is both the file's name and, read as a QUuid, the recording's id.
        QDir().mkpath(folder());
        const QString path = folder() + QLatin1Char('/') + id + QStringLiteral(".m4a");
        writeRecorderAudio(path, seconds);
        return path;
    }

    RecorderRecording clip(const QString& path)
    {
        // Gives a copy of the entry as it is now; ask again after a change to see the new
        // transcript. A path that is not listed fails the test and gives an empty recording.
        for (const auto& recording : store().recordings())
            if (recording.path == path)
                return recording;
        ADD_FAILURE() << "no clip " << path.toStdString();
        return {};
    }

    // Starts recording with the microphone granted and writes a little audio to the clip: its
    // path, or empty (with a failure) when the store is not recording.
    QString startRecordingClip()
    {
        // Starting only asks for the microphone. The fake keeps the question, the test answers the
        // latest one, and the answer takes effect once posted calls are delivered.
        store().startRecording();
        audio->questions.back()(MicrophoneAnswer::granted);
        deliverPostedCalls();
        if (!store().isRecording()) {
            ADD_FAILURE() << "not recording";
            return {};
        }
        // The fake recorder supplies the path the store chose; the test puts the audio there
        // itself, so there is a file to save and transcribe.
        const QString path = audio->recorders.back()->path;
        writeRecorderAudio(path, 0.3);
        return path;
    }

    bool indexed(const QUuid& id)
    {
        // Opens its own database, so it sees what was really stored and not what the store holds
        // in memory. The empty query lists rows, up to 100, which is far more than these tests
        // make.
        HistoryDatabase database;
        for (const auto& row : database.searchTranscripts(QString(), 100))
            if (row.recordingID == id)
                return true;
        return false;
    }

    TemporaryHome home;
    ManualClock clock;
    // Built on the clock, so it must stay declared after it. Nothing scheduled here comes due
    // until a test advances the time.
    ManualScheduler scheduler{clock}; // times the retries of transcripts waiting for space
    std::shared_ptr<FakeVoiceAudio> audio = std::make_shared<FakeVoiceAudio>();
    std::shared_ptr<FakeSpeechFramework> speech = std::make_shared<FakeSpeechFramework>();
    bool withDatabase = true;
    bool autoTranscribe = true; // as the store is made
    // Declared last so that it is destroyed first: the store uses the scheduler and the temporary
    // home, and its work must end before they go.
    std::unique_ptr<VoiceRecorderStore> m_store;
};

const QString kA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString kB = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000B");

} // namespace

TEST(RecorderTranscriptCollector, KeepsFinalTextAndOnlySoundTimes)
{
    struct Case {
        const char* name;
        std::vector<SpeechResult> results;
        RecorderTranscriptDocument expected;
    };
    // In the first case the segment's text is trimmed to "kept" while its word keeps the spaces of
    // the run. In the third, a missing time, a length of -1, a start of -1 and an infinite length
    // each cost a run its word but not its text; with no word left, the list is absent rather than
    // empty.
    const std::vector<Case> cases = {
        {"non-final and blank results are skipped",
         {result({run("draft", 0, 1)}, 0, 1, false), result({untimed(" \n ")}, 1, 2),
          result({run(" kept ", 2, 3)}, 2, 3)},
         {QStringLiteral("kept"), std::vector{RecorderTranscriptSegment{QStringLiteral("kept"), 2, 3,
                                                                        std::vector{RecorderTranscriptWord{QStringLiteral(" kept "), 2, 3}}}}}},
        {"a non-finite range keeps its text but gives no segment",
         {result({run("one", 0, 1)}, 0, 1), result({run("two", 1, 2)}, kNaN, 2)},
         {QStringLiteral("one two"),
          std::vector{RecorderTranscriptSegment{QStringLiteral("one"), 0, 1,
                                                std::vector{RecorderTranscriptWord{QStringLiteral("one"), 0, 1}}}}}},
        {"no timed runs give a segment without words; bad runs are dropped",
         {result({untimed("plain"), run(" back", 3, 2), run(" neg", -1, 1), run(" inf", 1, INFINITY)}, 0, 4)},
         {QStringLiteral("plain back neg inf"),
          std::vector{RecorderTranscriptSegment{QStringLiteral("plain back neg inf"), 0, 4, std::nullopt}}}},
        {"nothing final", {result({run("maybe", 0, 1)}, 0, 1, false)}, {QString(), std::vector<RecorderTranscriptSegment>{}}},
    };
    for (const Case& c : cases) {
        // A new collector for each case, since it gathers text and segments across calls; results
        // are added in the order the recogniser would give them.
        RecorderTranscriptCollector collector;
        for (const SpeechResult& r : c.results)
            collector.add(r);
        EXPECT_EQ(collector.document(), c.expected) << c.name;
    }
}

TEST(RecorderTranscription, LocaleChoiceAndItsFailures)
{
    FakeSpeechFramework speech;
    // The two kinds of recogniser serve different languages here, so the kind in the answer shows
    // which list the match came from.
    speech.dictationLocales = {QStringLiteral("de_DE")};
    speech.transcriberLocales = {QStringLiteral("en_US")};
    // "auto" stands for the current locale, served here only by dictation.
    const auto resolution = resolveRecorderSpeech(speech, QStringLiteral("auto"), QStringLiteral("de_AT"));
    ASSERT_TRUE(resolution);
    // de_AT is not offered by either kind; the match is made on the language and gives the region
    // that is there, de_DE.
    EXPECT_EQ(*resolution, (MeetingSpeechEngine::Resolution{SpeechModuleKind::dictation, QStringLiteral("de_DE")}));
    // A language named outright does not fall back to the current locale, though en_US would be
    // served.
    EXPECT_FALSE(resolveRecorderSpeech(speech, QStringLiteral("fr_FR"), QStringLiteral("en_US")));
    // A computer without LANG, or with C.UTF-8, transcribes in US English.
    EXPECT_EQ(resolveRecorderSpeech(speech, QStringLiteral("auto"), QStringLiteral("C")),
              (MeetingSpeechEngine::Resolution{SpeechModuleKind::transcriber, QStringLiteral("en_US")}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.m4a"));
    writeRecorderAudio(path, 0.2);
    FakeVoiceAudio audio;
    // Turns a thrown error into its message, and a run that succeeds into an empty string, so each
    // failure can be compared as text.
    const auto failure = [&](const QString& language) {
        try {
            transcribeRecorderAudio(speech, audio, path, language, QStringLiteral("en_US"), {});
        } catch (const KorvelError& error) {
            return error.message();
        }
        return QString();
    };
    // The list names the languages of both kinds, not just those of one.
    EXPECT_EQ(failure(QStringLiteral("fr_FR")), QStringLiteral("No on-device speech model supports the current language. "
                                                               "Available: English (United States), German (Germany)."));
    speech.status = SpeechAssetStatus::supported;
    EXPECT_EQ(failure(QStringLiteral("en")), QStringLiteral("This language's speech model is not installed on this computer."));
    speech.status = SpeechAssetStatus::installed;
    // The model is installed now, but the script is still empty, so the run gets through
    // recognition and fails for want of text. The script set below makes the same clip succeed.
    EXPECT_EQ(failure(QStringLiteral("en")), QStringLiteral("No speech was recognized in this clip."));

    // The audio reaches the recogniser at its rate, about as long as the clip.
    speech.script = kTwoSentences;
    EXPECT_EQ(transcribeRecorderAudio(speech, audio, path, QStringLiteral("auto"), QStringLiteral("en_US"), {}).text,
              QStringLiteral("hello world see you"));
    // A clip of 0.2 seconds may arrive as anything from 0.15 to 0.25 seconds of samples, which
    // leaves room for what encoding and resampling add or trim at the ends.
    EXPECT_NEAR(double(speech.modules.back()->samples), 0.2 * SpeechModule::kSampleRate, 0.05 * SpeechModule::kSampleRate);
    EXPECT_EQ(speech.modules.back()->configuration.purpose, SpeechPurpose::file);
}

TEST_F(RecorderTranscriptionTest, ModelStateFollowsTheInventory)
{
    // The inventory's downloading status still gives downloadRequired; the downloading state is
    // shown for a download asked for through the store, as the next test checks.
    const std::pair<SpeechAssetStatus, RecorderSpeechModelState> cases[] = {
        {SpeechAssetStatus::installed, RecorderSpeechModelState::ready(QStringLiteral("en_US"))},
        {SpeechAssetStatus::supported, RecorderSpeechModelState::downloadRequired(QStringLiteral("en_US"))},
        {SpeechAssetStatus::downloading, RecorderSpeechModelState::downloadRequired(QStringLiteral("en_US"))},
        {SpeechAssetStatus::unsupported, RecorderSpeechModelState::unavailable()},
    };
    for (const auto& [status, state] : cases) {
        speech->status = status;
        // The status is looked up when a store is made, so the old one has to go before the next
        // status can show.
        m_store.reset();
        EXPECT_EQ(store().speechModelState(), state) << int(status);
    }
    // A language without a recogniser; the state carries the resolved identifier.
    speech->status = SpeechAssetStatus::installed;
    store().configure(QStringLiteral("fr"), true);
    EXPECT_TRUE(pumpUntil([&] { return store().speechModelState() == RecorderSpeechModelState::unavailable(); }));
    // en-GB is written with a hyphen and is not offered, yet resolves to en_US; the state names
    // the model that will be used, not the setting.
    store().configure(QStringLiteral("en-GB"), true);
    EXPECT_TRUE(pumpUntil([&] { return store().speechModelState().kind == Kind::ready; }));
    EXPECT_EQ(store().speechModelState().value, QStringLiteral("en_US"));

    // A download asked for in any other state changes nothing.
    for (const auto status : {SpeechAssetStatus::installed, SpeechAssetStatus::unsupported}) {
        speech->status = status;
        m_store.reset();
        const RecorderSpeechModelState before = store().speechModelState();
        // Neither state here is downloadRequired, the one a download can start from.
        store().downloadOnDeviceLanguageModel();
        deliverPostedCalls();
        EXPECT_EQ(store().speechModelState(), before);
    }
}

TEST_F(RecorderTranscriptionTest, DownloadsEndReadyFailedOrSupersededByALanguageChange)
{
    speech->status = SpeechAssetStatus::supported;
    // Nothing to install: straight to ready.
    store().downloadOnDeviceLanguageModel();
    // Shown as soon as the call returns, before any posted call is delivered, so the state answers
    // the request at once.
    EXPECT_EQ(store().speechModelState(), RecorderSpeechModelState::downloading(QStringLiteral("en_US")));
    EXPECT_TRUE(pumpUntil([&] { return store().speechModelState() == RecorderSpeechModelState::ready(QStringLiteral("en_US")); }));

    // A failed installation.
    auto gate = std::make_shared<InstallGate>();
    // The factory holds its own copy of the pointer, so giving gate a new value later does not
    // touch an installation already made.
    speech->installation = [gate] { return std::make_unique<GatedInstallation>(gate); };
    m_store.reset();
    store().downloadOnDeviceLanguageModel();
    store().downloadOnDeviceLanguageModel(); // while downloading: nothing more
    // Waits for the installation to have begun, so that the failure ends a running download. The
    // count is read again after the failure to show that the second request started nothing.
    EXPECT_TRUE(pumpUntil([&] { return gate->started == 1; }));
    gate->outcome.set_value(QStringLiteral("The network is unreachable."));
    EXPECT_TRUE(pumpUntil([&] { return store().speechModelState().kind == Kind::failed; }));
    EXPECT_EQ(store().speechModelState().value, QStringLiteral("The network is unreachable."));
    EXPECT_EQ(gate->started, 1);
    store().downloadOnDeviceLanguageModel(); // failed: only a new check leaves it
    deliverPostedCalls();
    EXPECT_EQ(store().speechModelState().kind, Kind::failed);

    // A language change mid-download shows the new check's result, never failed.
    gate = std::make_shared<InstallGate>();
    speech->installation = [gate] { return std::make_unique<GatedInstallation>(gate); };
    m_store.reset();
    store().downloadOnDeviceLanguageModel();
    EXPECT_TRUE(pumpUntil([&] { return gate->started == 1; }));
    // Changed before the new check is asked for: the check can then only answer unavailable, which
    // no outcome of the old download would give.
    speech->status = SpeechAssetStatus::unsupported;
    // The states shown from here on; the same worker ends the cancelled download before it checks.
    QList<RecorderSpeechModelState> shown;
    const QMetaObject::Connection stateWatch = QObject::connect(
        &store(), &VoiceRecorderStore::speechModelStateChanged, &store(), [&] { shown << store().speechModelState(); });
    // The setting goes from "auto" to "en_US". Both resolve to the same model, but the changed
    // setting is enough to cancel the download and check again.
    store().configure(QStringLiteral("en_US"), true);
    EXPECT_TRUE(pumpUntil([&] { return store().speechModelState() == RecorderSpeechModelState::unavailable(); }));
    // Exactly one change is announced: neither a failure of the cancelled download nor a state in
    // between reaches the user.
    EXPECT_EQ(shown, QList{RecorderSpeechModelState::unavailable()});

    // The slot writes to a local list, while the store lives until the fixture is destroyed, so
    // the connection has to end within the test.
    QObject::disconnect(stateWatch);

    // An unchanged language starts no check.
    speech->status = SpeechAssetStatus::installed;
    store().configure(QStringLiteral("en_US"), false);
    // Any later check supersedes a stray one, so no later event can show that none was started;
    // a check wakes the speech model's worker, which posts its answer before it sleeps.
    ASSERT_TRUE(pumpUntil(otherThreadsAsleep));
    deliverPostedCalls();
    EXPECT_EQ(store().speechModelState(), RecorderSpeechModelState::unavailable());
    EXPECT_FALSE(store().autoTranscribe());
}

TEST_F(RecorderTranscriptionTest, CompletionWritesBothSidecarsIndexesAndSearches)
{
    const QString path = addClip(kA);
    // The store's start has already transcribed this clip, since autoTranscribe is on. This is a
    // second run, asked for so that its progress can be observed.
    store().transcribe(clip(path));
    // These hold before any event is delivered: the request is recorded in the call itself, and an
    // update is held off from that moment.
    EXPECT_TRUE(store().isTranscribing());
    EXPECT_EQ(store().transcribingRecordingID(), QUuid(kA));
    EXPECT_TRUE(store().isBusyForUpdate());
    settle();
    EXPECT_EQ(store().errorMessage(), QString());
    EXPECT_FALSE(store().transcribingRecordingID());
    const RecorderTranscriptDocument expected{QStringLiteral("hello world see you"),
                                              RecorderTranscriptCollector{}.document().segments};
    const StoredRecorderTranscript stored = readRecorderTranscript(path);
    EXPECT_EQ(stored.transcript, expected.text);
    ASSERT_TRUE(stored.segments);
    ASSERT_EQ(stored.segments->size(), 2u);
    // The word keeps the leading space of its run after the trip through the JSON file.
    EXPECT_EQ(stored.segments->at(1).words->at(1).text, QStringLiteral(" you"));
    EXPECT_EQ(readFile(folder() + QLatin1Char('/') + kA + QStringLiteral(".txt")), QByteArray("hello world see you"));
    EXPECT_EQ(clip(path).transcript, expected.text);
    EXPECT_EQ(clip(path).segments, stored.segments);
    EXPECT_EQ(store().transcript(), expected.text);
    EXPECT_TRUE(indexed(QUuid(kA)));
    store().setQuery(QStringLiteral("world"));
    ASSERT_EQ(store().filteredRecordings().size(), 1u);
}

TEST_F(RecorderTranscriptionTest, ATranscriptFinishedWhileLoadingIsIndexedOnceTheDatabaseArrives)
{
    // Already has a transcript, so loading this clip asks for no run of its own, and its text does
    // not contain the word searched for at the end.
    writeRecorderTranscript({QStringLiteral("an earlier transcript"), std::nullopt}, addClip(kA));
    audio->holdFileReads();
    // Made directly, not through store(), which would wait for a load that is being held.
    m_store = std::make_unique<VoiceRecorderStore>(audio, folder(), [] { return std::make_unique<HistoryDatabase>(); },
                                                   RecorderSpeech{speech, QStringLiteral("en_US")});
    ASSERT_TRUE(pumpUntil([&] { return audio->isFileReadWaiting(); }));
    m_store->startRecording();
    audio->questions.back()(MicrophoneAnswer::granted);
    deliverPostedCalls();
    ASSERT_TRUE(m_store->isRecording());
    const QString path = audio->recorders.back()->path;
    writeRecorderAudio(path, 0.3);
    m_store->stopRecording(); // transcribes on its own
    // The load is still held, so isIdle() cannot come true yet; the count and the end of the run
    // are waited for instead.
    ASSERT_TRUE(pumpUntil([&] { return m_store->recordingCount() == 1 && !m_store->isTranscribing(); }));
    EXPECT_EQ(m_store->errorMessage(), QString());
    const QUuid made = m_store->recordings().front().id;
    // The transcript is finished but has no row yet: while loading goes on there is no database to
    // write it to, so the row has to be remembered for later.
    EXPECT_TRUE(m_store->isLoading());
    EXPECT_FALSE(indexed(made));

    audio->releaseFileReads();
    ASSERT_TRUE(pumpUntil([&] { return m_store->isIdle(); }));
    // The loaded list is merged with the clip recorded meanwhile; replacing the list would leave
    // one.
    EXPECT_EQ(m_store->recordingCount(), 2);
    EXPECT_TRUE(indexed(made));
    m_store->setQuery(QStringLiteral("world"));
    ASSERT_TRUE(pumpUntil([&] { return m_store->isIdle(); }));
    ASSERT_EQ(m_store->filteredRecordings().size(), 1u);
    EXPECT_EQ(m_store->filteredRecordings().front().id, made);
}

TEST_F(RecorderTranscriptionTest, SidecarFailuresStopOrGoOnAsTheyShould)
{
    // The JSON file refused (a folder in its place): nothing else changes.
    const QString path = addClip(kA);
    // The folder x inside keeps the blocking folder from being empty, so it cannot simply be
    // removed or replaced by the file.
    QDir().mkpath(recorderTranscriptJsonPath(path) + QStringLiteral("/x"));
    store().transcribe(clip(path));
    settle();
    // Cleared before the second part, which needs the JSON file to be written so that the text
    // file is the one to fail.
    QDir(recorderTranscriptJsonPath(path)).removeRecursively();
    EXPECT_TRUE(store().errorMessage().startsWith(QStringLiteral("The transcript couldn’t be saved: ")))
        << store().errorMessage().toStdString();
    EXPECT_FALSE(clip(path).transcript);
    // No text copy without a JSON file: the JSON is the transcript proper and is written first, so
    // its failure ends the save.
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptTextPath(path)));
    EXPECT_FALSE(indexed(QUuid(kA)));

    // The text file refused: the rest goes on.
    QDir().mkpath(recorderTranscriptTextPath(path) + QStringLiteral("/x"));
    store().transcribe(clip(path));
    settle();
    EXPECT_TRUE(store().errorMessage().startsWith(
        QStringLiteral("The transcript is saved, but its text copy couldn’t be updated: ")));
    // The transcript counts as saved once its JSON is written; the failed copy costs a message but
    // neither the text in the library nor the index row.
    EXPECT_EQ(clip(path).transcript, QStringLiteral("hello world see you"));
    EXPECT_TRUE(QFileInfo::exists(recorderTranscriptJsonPath(path)));
    EXPECT_TRUE(indexed(QUuid(kA)));
}

class RecorderTranscriptOnAFailingDisk : public FailingWritesTest<RecorderTranscriptionTest> {
protected:
    QString folder() const override { return disk->path(); }
    void TearDown() override
    {
        // The disk belongs to the base fixture and the store may still have file work on it, so
        // this line must stay ahead of the base's TearDown.
        m_store.reset(); // before the disk goes
        FailingWritesTest::TearDown();
    }
};

TEST_P(RecorderTranscriptOnAFailingDisk, AFailedSaveIsReportedAndTheEarlierTranscriptKept)
{
    const QString path = addClip(kA);
    // With a transcript on disk the store's start leaves this clip alone, so the run below is the
    // one that meets the failing disk.
    writeRecorderTranscript({QStringLiteral("an earlier transcript"), std::nullopt}, path);
    const QByteArray json = readFile(recorderTranscriptJsonPath(path));
    const QByteArray text = readFile(recorderTranscriptTextPath(path));
    // Makes the store while writes still work, so that loading the library is not part of what
    // fails.
    store();

    disk->begin();
    store().transcribe(clip(path));
    settle();
    disk->end();
    // A full disk's transcript is written again later; nothing else will be.
    if (GetParam() == WriteFault::fullDisk)
        EXPECT_EQ(store().errorMessage(), QStringLiteral("The disk is full. The transcript will be saved once there is space."));
    else
        EXPECT_TRUE(store().errorMessage().startsWith(QStringLiteral("The transcript couldn’t be saved: ")))
            << store().errorMessage().toStdString();
    // Compared byte for byte: a write that fails halfway must not have emptied or cut the earlier
    // file.
    EXPECT_EQ(readFile(recorderTranscriptJsonPath(path)), json);
    EXPECT_EQ(readFile(recorderTranscriptTextPath(path)), text);
    // The library keeps the earlier text too, so what is shown still agrees with the disk.
    EXPECT_EQ(clip(path).transcript, QStringLiteral("an earlier transcript"));
}

// Runs the test once for each fault in kWriteFaults, named by writeFaultName so that a failure
// shows which fault caused it.
INSTANTIATE_TEST_SUITE_P(, RecorderTranscriptOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

class RecorderOnAFullDisk : public RecorderTranscriptionTest {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running. TearDown still runs, with no store
        // made, and resetting an empty pointer does nothing.
        if (!disk.unavailable().isEmpty())
            GTEST_SKIP() << disk.unavailable().toStdString();
    }
    void TearDown() override { m_store.reset(); } // before the disk goes
    QString folder() const override { return disk.path(); }

    // Moves time to the next retry and lets it end.
    void retry(double delay)
    {
        // Advancing the clock brings due timers to run; settle() then waits for the save they
        // started, which may succeed or set the next retry.
        scheduler.advance(seconds(delay));
        settle();
    }

    // A member of this derived class is destroyed before the base's m_store, so the store would
    // outlive its disk if TearDown did not drop it.
    FailingWrites disk{WriteFault::fullDisk};
};

// Taken from the transcriber, so the tests follow if the delay is changed there.
constexpr double kFirstRetry = VoiceRecorderTranscriber::kFirstRetryDelay;

// The clip the full disk cut short is listed with its saved length and a message that says
// so; its transcript, which found no room either, is saved once space returns.
TEST_F(RecorderOnAFullDisk, AClipCutShortSaysSoAndGetsItsTranscriptOnceSpaceReturns)
{
    const QString path = startRecordingClip();
    ASSERT_FALSE(path.isEmpty());
    // Fixes the length the message is made from: 72.4 seconds is one minute and 12 seconds, with
    // the fraction dropped, so "01:12".
    audio->durations[path] = 72.4; // what plays of the cut file
    // Started after the clip's audio is written: what was recorded stays on the disk, and whatever
    // is saved from here on finds no room.
    disk.begin();
    audio->recorders.back()->events({AudioRecorderEvent::Kind::encodingFailed, false,
                                     QStringLiteral("The audio file could not be written: No space left on device"), true});
    deliverPostedCalls();
    ASSERT_TRUE(pumpUntil([&] { return store().recordingCount() == 1; }));
    // The clip is listed before its transcription has ended, so the second half of the message
    // needs this further wait.
    settle();
    EXPECT_FALSE(store().isRecording());
    EXPECT_DOUBLE_EQ(clip(path).duration, 72.4);
    const QString stopped = QStringLiteral("The disk is full, so recording stopped. Your clip was saved up to 01:12.");
    const QString waiting = stopped + QStringLiteral(" Its transcript will be saved once there is space.");
    // One message carries both facts. A separate message for the transcript would replace the news
    // that the recording was cut short.
    EXPECT_EQ(store().errorMessage(), waiting);
    EXPECT_FALSE(clip(path).transcript);

    // Still full at the first retry: it waits on.
    retry(kFirstRetry);
    EXPECT_EQ(store().errorMessage(), waiting);
    EXPECT_FALSE(clip(path).transcript);
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(path)));

    disk.end();
    // The failed retry set another with a longer wait; twice the first delay is enough to reach
    // it.
    retry(2 * kFirstRetry);
    EXPECT_EQ(clip(path).transcript, QStringLiteral("hello world see you"));
    EXPECT_TRUE(QFileInfo::exists(recorderTranscriptJsonPath(path)));
    EXPECT_TRUE(indexed(clip(path).id));
    // The transcript part leaves the message once it is no longer true, while the part about the
    // shortened clip remains.
    EXPECT_EQ(store().errorMessage(), stopped);
    // No timer is left behind, so the saved transcript is not written again later.
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// A clip left without a transcript (the disk was full, or Korvel quit first) gets one at the
// next start, saved once there is space.
TEST_F(RecorderOnAFullDisk, AClipFoundWithoutATranscriptGetsOneOnceThereIsSpace)
{
    const QString path = addClip(kA);
    // The disk is full before the store exists, so the transcription at its start is the one that
    // finds no room, and store() returns with the retry already waiting.
    disk.begin();
    store();
    EXPECT_EQ(store().errorMessage(), QStringLiteral("The disk is full. The transcript will be saved once there is space."));
    EXPECT_FALSE(clip(path).transcript);

    disk.end();
    retry(kFirstRetry);
    EXPECT_EQ(clip(path).transcript, QStringLiteral("hello world see you"));
    EXPECT_TRUE(indexed(QUuid(kA)));
    EXPECT_EQ(store().errorMessage(), QString());
}

// At a start, the clips without a transcript file are transcribed in the background when
// transcription is on; clips with one, an empty one included, are not run again.
TEST_F(RecorderTranscriptionTest, ClipsFoundWithoutATranscriptAreTranscribedWhenTranscriptionIsOn)
{
    const QString untranscribed = addClip(kA);
    const QString transcribed = addClip(kB);
    writeRecorderTranscript({QStringLiteral("an earlier transcript"), std::nullopt}, transcribed);
    const QString silent = addClip(QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000C"));
    writeRecorderTranscript({QString(), std::nullopt}, silent);

    // Off comes first because the run with transcription on leaves a transcript in the folder,
    // which the next store would then load; in the other order the check for none would fail.
    for (const bool on : {false, true}) {
        autoTranscribe = on;
        m_store.reset();
        store();
        EXPECT_EQ(clip(untranscribed).transcript, on ? std::optional(QStringLiteral("hello world see you")) : std::nullopt)
            << on;
        EXPECT_EQ(clip(transcribed).transcript, QStringLiteral("an earlier transcript"));
        // An empty transcript is shown as none, yet its file marks the clip as done; otherwise a
        // silent clip would be run again at each start.
        EXPECT_FALSE(clip(silent).transcript);
        EXPECT_EQ(m_store->errorMessage(), QString());
        EXPECT_EQ(m_store->selectedRecordingID(), m_store->recordings().front().id) << "the selection stays";
    }
}

TEST_F(RecorderTranscriptionTest, WithoutADatabaseTheIndexIsSkipped)
{
    // Set before the store is made, since the store asks for its database as it starts.
    withDatabase = false;
    const QString path = addClip(kA);
    store().transcribe(clip(path));
    settle();
    EXPECT_EQ(store().errorMessage(), QString());
    EXPECT_EQ(store().libraryError(), QString());
    EXPECT_EQ(clip(path).transcript, QStringLiteral("hello world see you"));
}

TEST_F(RecorderTranscriptionTest, RunsThatNoLongerOwnTheRequestLeaveNoTrace)
{
    autoTranscribe = false; // only the runs started here
    const QString pathA = addClip(kA);
    const QString pathB = addClip(kB);
    // Made before the gate is set, so that loading ends undisturbed and the gate holds only the
    // runs below.
    store();
    // A second start supersedes the first.
    std::promise<void> release;
    // Holds a run just before it can finish, so the second request surely arrives while the first
    // is still open.
    speech->finalizeGate = release.get_future().share();
    store().transcribe(clip(pathA));
    store().transcribe(clip(pathB));
    // The newer request owns the state at once, without waiting for the older run to end.
    EXPECT_EQ(store().transcribingRecordingID(), QUuid(kB));
    release.set_value();
    settle();
    // The first run's clip still exists and its audio could be transcribed, so a missing file
    // means that its answer was dropped.
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(pathA)));
    EXPECT_FALSE(clip(pathA).transcript);
    EXPECT_EQ(clip(pathB).transcript, QStringLiteral("hello world see you"));

    // The clip deleted mid-run: no files, no message.
    std::promise<void> hold;
    speech->finalizeGate = hold.get_future().share();
    // Removes what the earlier run left, so that a file found at the end could only have come from
    // the run cancelled here.
    QFile::remove(recorderTranscriptJsonPath(pathB));
    store().transcribe(clip(pathB));
    store().deleteRecording(clip(pathB));
    // Waited for while the gate is still closed: the deletion has to end the run by itself, not
    // the recogniser's answer.
    EXPECT_TRUE(pumpUntil([&] { return !store().isTranscribing(); }));
    hold.set_value();
    EXPECT_EQ(store().errorMessage(), QString());

    // Nothing recognised: the message and no files. The same worker ends the deleted clip's run
    // first: it leaves no message and no file.
    QStringList messages;
    const QMetaObject::Connection messageWatch = QObject::connect(
        &store(), &VoiceRecorderStore::errorMessageChanged, &store(), [&] { messages << store().errorMessage(); });
    speech->finalizeGate = {};
    // One non-final result: the recogniser did answer, but nothing in it counts as text.
    speech->script = {result({run("draft", 0, 1)}, 0, 1, false)};
    store().transcribe(clip(pathA));
    settle();
    QObject::disconnect(messageWatch);
    // The whole list is compared, so a message from the deleted clip's run would show even if a
    // later one replaced it.
    EXPECT_EQ(messages, QStringList{QStringLiteral("No speech was recognized in this clip.")})
        << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(pathB)));
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(pathA)));
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptTextPath(pathA)));
}

// Deleting a clip ends its run at once, without a message: one held in the recogniser, and one
// that found the audio already gone and has answered before the deletion began.
TEST_F(RecorderTranscriptionTest, DeletingAClipEndsItsRunAtOnceWithoutAMessage)
{
    autoTranscribe = false;
    for (const bool audioGone : {false, true}) {
        SCOPED_TRACE(audioGone ? "audio gone" : "held");
        m_store.reset();
        // The same id in both rounds: the first round ends with the clip deleted, so its name is
        // free again.
        const QString path = addClip(kA);
        store();
        std::promise<void> hold;
        speech->finalizeGate = hold.get_future().share();
        // Removed after the store has loaded it, so the clip is still listed and the request is
        // accepted; its run is what finds the file missing.
        if (audioGone)
            QFile::remove(path);
        store().transcribe(clip(path));
        // The run's worker has reached the gate, or posted its answer, once it sleeps; nothing
        // is delivered before the deletion starts.
        ASSERT_TRUE(awaitOtherThreadsAsleep());
        QStringList messages;
        QObject::connect(&store(), &VoiceRecorderStore::errorMessageChanged, &store(),
                         [&] { messages << store().errorMessage(); });
        store().deleteRecording(clip(path));
        // Checked right after the call, with no events delivered in between, so the end must come
        // from deleteRecording itself.
        EXPECT_FALSE(store().isTranscribing());
        // Opened before settle() so that a worker held at the gate can leave it; its late answer
        // must then change nothing.
        hold.set_value();
        settle();
        EXPECT_EQ(messages, QStringList()) << messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(store().recordings().empty());
        EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(path)));
    }
}

TEST_F(RecorderTranscriptionTest, StartsAreRefusedWhileRecordingAndForVanishedAudio)
{
    const QString path = addClip(kA);
    store().transcribe(clip(path));
    settle();
    ASSERT_TRUE(indexed(QUuid(kA)));
    // Kept as a copy because the clip is about to leave the list, after which clip() would fail
    // the test.
    const RecorderRecording recording = clip(path);

    // The audio gone: the clip leaves library and index with the message.
    QFile::remove(path);
    store().transcribe(recording);
    settle();
    EXPECT_EQ(store().errorMessage(), QStringLiteral("The saved audio file is no longer available."));
    EXPECT_TRUE(store().recordings().empty());
    // The row was there before, as asserted above, so this shows a removal and not a row that was
    // never written.
    EXPECT_FALSE(indexed(QUuid(kA)));
    EXPECT_FALSE(store().isTranscribing());

    // While recording nothing starts; the saved recording is transcribed after its save.
    ASSERT_FALSE(startRecordingClip().isEmpty());
    // Two ways to ask, by clip and by selection, and both must be refused while a recording runs.
    store().transcribe(recording);
    store().transcribeSelected();
    EXPECT_FALSE(store().isTranscribing());
    std::promise<void> hold;
    // Holds the run that follows the save; without it the run could start and end between two
    // looks at isTranscribing().
    speech->finalizeGate = hold.get_future().share();
    store().stopRecording();
    EXPECT_TRUE(pumpUntil([&] { return store().isTranscribing(); }));
    hold.set_value();
    settle();
    // The clip with the vanished audio has not come back: the new recording is the only one
    // listed.
    ASSERT_EQ(store().recordings().size(), 1u);
    EXPECT_EQ(store().recordings().front().transcript, QStringLiteral("hello world see you"));

    // autoTranscribe off: a saved recording is left alone.
    store().configure(QStringLiteral("auto"), false);
    store().startRecording();
    audio->questions.back()(MicrophoneAnswer::granted);
    deliverPostedCalls();
    store().stopRecording();
    settle();
    EXPECT_FALSE(store().isTranscribing());
}
