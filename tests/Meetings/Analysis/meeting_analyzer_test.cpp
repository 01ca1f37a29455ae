/*
 * Tests the meeting analyzer and the file transcription beneath it with a scripted speech
 * framework, a language model that only reports a state, and generated speaker model files. A
 * fixture wires these together; a test sets their state, starts the work and reads the outcome
 * from the returned future, which also carries any exception. Gates and callbacks in the fake
 * speech framework hold work at a chosen point, so overlap and cancellation can be tested without
 * guessing at timing. Model installation uses a second fixture that serves the speaker files from
 * a local server and collects the progress reports.
 */
#include "Core/KorvelError.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingFileTranscription.h"
#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Analysis/MeetingSummaryUnavailableReason.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "tests/Meetings/Analysis/SpeakerModelFiles.h"
#include "tests/support/FakeSpeechFramework.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/SpeechFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <mutex>
#include <thread>

using namespace korvel;
using korvel::test::FakeSpeechFramework;

namespace {

class FakeLanguageModel : public LanguageModelClient {
public:
    // Atomic because the analyzer hands its answers back through futures and may read the state on
    // another thread than the test's.
    std::atomic<LanguageModelState> current = LanguageModelState::available;
    Json chat(const LanguageModelChat&, const CancellationToken&) override { return {}; }
    std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return std::nullopt; }
    std::optional<int> contextSize() override { return std::nullopt; }
    LanguageModelState state() override { return current; }
    // Same answer as state(), so a test cannot tell which of the two the analyzer asked.
    LanguageModelState freshState() override { return current; }
};

// Members are initialised in the order they are declared, and the later ones use the earlier: the
// folder needs dir, and the analyzer needs the fakes, the model kind and the folder. Keep that
// order when adding members.
struct AnalyzerFixture {
    std::shared_ptr<FakeSpeechFramework> speech = std::make_shared<FakeSpeechFramework>();
    std::shared_ptr<FakeLanguageModel> languageModel = std::make_shared<FakeLanguageModel>();
    QTemporaryDir dir;
    test::GeneratedSpeakerModel speakerModel = test::GeneratedSpeakerModel::make({QStringLiteral("voices.bin")});
    QString speakerFolder = dir.filePath(QStringLiteral("speakers"));
    MeetingAnalyzer analyzer{speech, languageModel,
                             std::make_shared<MeetingSpeakerDiarizer>(speakerModel.kind, speakerFolder)};

    AnalyzerFixture()
    {
        // Only US English is offered. The availability table still expects en_GB to be ready,
        // while de_DE and fr_FR count as having no recogniser.
        speech->transcriberLocales = {QStringLiteral("en_US")};
        setSpeakersInstalled(true);
    }
    // Works on the files alone. The diarizer already exists by then, so tests that call this later
    // depend on it looking at the folder again when asked.
    void setSpeakersInstalled(bool installed)
    {
        if (installed)
            speakerModel.writeTo(speakerFolder);
        else
            QDir(speakerFolder).removeRecursively();
    }

    QList<MeetingTimedText> transcribe(const QString& path, const QStringList& terms = {})
    {
        // get() waits for the work and rethrows its exception here, so callers can catch it as if
        // the call were direct.
        return analyzer.transcribe(path, QStringLiteral("en_US"), terms, {}).get();
    }
    QString silentTrack(double seconds = 1.0)
    {
        // The length is part of the name, so tracks of different lengths can share the folder
        // without overwriting each other.
        return test::makeSilentTrack(dir.path(), QStringLiteral("track-%1").arg(seconds), seconds);
    }
};

// The third argument is a duration, not an end time: result(..., 6, 1) covers 6 to 7 s.
SpeechResult result(std::vector<SpeechRun> runs, double start, double duration, bool isFinal = true)
{
    return SpeechResult{SpeechAttributedText{std::move(runs)}, SpeechTimeRange{start, duration}, isFinal};
}

SpeechRun run(const char* text, std::optional<SpeechTimeRange> range)
{
    return SpeechRun{QString::fromUtf8(text), range};
}

// Turns an analysis failure into its code and success into nullopt. Anything else, such as
// Cancelled or a plain KorvelError, goes on to the caller.
template <typename F>
std::optional<MeetingAnalysisError> analysisErrorOf(F work)
{
    try {
        work();
    } catch (const Failure<MeetingAnalysisError>& failure) {
        return failure.code();
    }
    return std::nullopt;
}

} // namespace

TEST(MeetingAnalysisError, SentencesNameThisComputer)
{
    const std::pair<MeetingAnalysisError, const char*> cases[] = {
        {MeetingAnalysisError::speechUnavailable,
         "On-device transcription is unavailable for this language on this computer."},
        {MeetingAnalysisError::speechModelMissing,
         "The speech language download has not finished. Try preparing meeting notes again."},
        {MeetingAnalysisError::noSpeech, "No speech was found. The audio is saved and you can try processing it again."},
        {MeetingAnalysisError::unreadableAudio,
         "The meeting audio could not be read. The recording files have been kept."},
        {MeetingAnalysisError::invalidTiming, "The recording's track timing could not be read."},
        {MeetingAnalysisError::invalidSummary, "The generated summary could not be verified against the transcript."},
    };
    for (const auto& [error, sentence] : cases)
        EXPECT_EQ(Failure<MeetingAnalysisError>(error).message(), QString::fromUtf8(sentence));
}

TEST(MeetingAnalyzer, SummaryReasonAgreesWithTheIntelligenceState)
{
    // A reason must be given for every listed state but available. The list includes
    // deviceNotEligible and unsupportedLanguage, which the language model states below do not
    // produce.
    for (const MeetingIntelligence state :
         {MeetingIntelligence::available, MeetingIntelligence::notEnabled, MeetingIntelligence::modelNotReady,
          MeetingIntelligence::deviceNotEligible, MeetingIntelligence::unsupportedLanguage,
          MeetingIntelligence::unavailable, MeetingIntelligence::noModel})
        EXPECT_EQ(summaryUnavailableReason(state).has_value(), state != MeetingIntelligence::available);

    const std::pair<LanguageModelState, std::optional<QString>> cases[] = {
        {LanguageModelState::available, std::nullopt},
        {LanguageModelState::notEnabled,
         QStringLiteral("Turn on the local language model in Korvel's settings to create summaries. Your recording and "
                        "transcript are still available.")},
        {LanguageModelState::modelNotReady,
         QStringLiteral("The local language model is still getting ready. Your recording and transcript are available; "
                        "try creating notes later.")},
        {LanguageModelState::unavailable,
         QStringLiteral("No language-model server answered, so no notes were written. Your recording and transcript "
                        "are still available.")},
        {LanguageModelState::noModel,
         QStringLiteral("The language-model server has no model, so no notes were written. Your recording and "
                        "transcript are still available.")},
    };
    // One fixture serves all the rows, so this also shows that the state is read on each call and
    // not kept from the first.
    AnalyzerFixture f;
    for (const auto& [state, reason] : cases) {
        f.languageModel->current = state;
        EXPECT_EQ(f.analyzer.summaryUnavailableReason(QStringLiteral("en_US")), reason);
        // The analyzer and the free functions are two ways to the same sentence and must not drift
        // apart.
        EXPECT_EQ(summaryUnavailableReason(meetingIntelligenceState(*f.languageModel, QStringLiteral("en_US"))), reason);
    }
    EXPECT_EQ(summaryUnavailableReason(MeetingIntelligence::unsupportedLanguage),
              QStringLiteral("Summaries are not available for this language. Your recording and transcript are still "
                             "available."));
}

TEST(MeetingAnalyzer, AvailabilityTable)
{
    // The two sentences tell apart a language without a recogniser and a language whose model
    // cannot be had.
    const QString noRecogniser = QStringLiteral("On-device transcription is not available for this language on this computer.");
    const QString noModel = QStringLiteral("On-device transcription is not available for this language.");
    const struct {
        const char* name;
        const char* locale;
        // Supported and downloading both mean that a download is still needed; unsupported makes
        // speech unavailable. For a language without a recogniser the status does not matter, as
        // the de_DE row shows with installed.
        SpeechAssetStatus status;
        bool speakers;
        LanguageModelState languageModel;
        MeetingModelAvailability speech;
        MeetingModelAvailability speakerModel;
        // Whether a reason for missing notes is expected, which follows from the language model
        // alone: the rows whose speech model still needs a download have none.
        bool hasReason;
    } cases[] = {
        {"all ready", "en_GB", SpeechAssetStatus::installed, true, LanguageModelState::available,
         MeetingModelAvailability::ready(), MeetingModelAvailability::ready(), false},
        {"no recogniser, the rest still checked", "de_DE", SpeechAssetStatus::installed, false,
         LanguageModelState::notEnabled, MeetingModelAvailability::unavailable(noRecogniser),
         MeetingModelAvailability::needsDownload(), true},
        {"model downloading", "en_US", SpeechAssetStatus::downloading, true, LanguageModelState::available,
         MeetingModelAvailability::needsDownload(), MeetingModelAvailability::ready(), false},
        {"model downloadable", "en_US", SpeechAssetStatus::supported, true, LanguageModelState::available,
         MeetingModelAvailability::needsDownload(), MeetingModelAvailability::ready(), false},
        {"model missing", "en_US", SpeechAssetStatus::unsupported, true, LanguageModelState::modelNotReady,
         MeetingModelAvailability::unavailable(noModel), MeetingModelAvailability::ready(), true},
    };
    for (const auto& c : cases) {
        AnalyzerFixture f;
        f.speech->status = c.status;
        f.setSpeakersInstalled(c.speakers);
        f.languageModel->current = c.languageModel;
        const MeetingAnalysisAvailability availability = f.analyzer.availability(QString::fromUtf8(c.locale)).get();
        EXPECT_EQ(availability.speech, c.speech) << c.name;
        EXPECT_EQ(availability.speakers, c.speakerModel) << c.name;
        EXPECT_EQ(availability.summaryUnavailableReason.has_value(), c.hasReason) << c.name;
    }
    // Equality has to include the reason. Otherwise the table could not notice one unavailable
    // sentence standing in for the other.
    EXPECT_NE(MeetingModelAvailability::unavailable(noModel), MeetingModelAvailability::unavailable(noRecogniser));
    EXPECT_EQ(MeetingModelAvailability::needsDownload(), MeetingModelAvailability::needsDownload());
}

TEST(MeetingAnalyzer, AvailabilityAnswersWhileATranscriptionRuns)
{
    AnalyzerFixture f;
    std::promise<void> gate;
    // Holds the transcription at its finalising step until the promise is set. The future is
    // shared so that the fake can keep its own copy.
    f.speech->finalizeGate = gate.get_future().share();
    auto transcription = f.analyzer.transcribe(f.silentTrack(), QStringLiteral("en_US"), {}, {});
    // This would hang if availability had to wait for the transcription, because the gate opens
    // only further down.
    EXPECT_EQ(f.analyzer.availability(QStringLiteral("en_US")).get().speech, MeetingModelAvailability::ready());
    // Proves that the transcription was still unfinished when availability answered; without it
    // the test could pass on a run that had already ended.
    EXPECT_EQ(transcription.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    gate.set_value();
    EXPECT_TRUE(transcription.get().isEmpty());
}

TEST(MeetingFileTranscription, KeepsFinalResultsWithUsableTextAndTimes)
{
    AnalyzerFixture f;
    // Three of these eight results are kept: the first and the last two. The others fall out for
    // being volatile, blank, starting before zero, lasting no time or having no finite end.
    f.speech->script = {
        result({run("  hello", SpeechTimeRange{1, 0.5}), run(" there  ", SpeechTimeRange{1.5, 0.5})}, 1, 1),
        result({run("volatile", SpeechTimeRange{2, 1})}, 2, 1, false),
        result({run(" \n\t", SpeechTimeRange{3, 1})}, 3, 1),
        result({run("negative", SpeechTimeRange{0, 1})}, -0.5, 1),
        result({run("empty range", SpeechTimeRange{4, 0})}, 4, 0),
        result({run("infinite", SpeechTimeRange{5, 1})}, 5, std::numeric_limits<double>::infinity()),
        result({run("no", std::nullopt), run(" times", std::nullopt)}, 6, 1),
        result({run("a", SpeechTimeRange{7, 0.2}), run(" b", SpeechTimeRange{7.2, 0}), run(" c", SpeechTimeRange{-1, 2}),
                run(" d", SpeechTimeRange{7.4, 0.2})},
               7, 1),
    };
    const auto texts = f.transcribe(f.silentTrack());
    ASSERT_EQ(texts.size(), 3);
    // The text is trimmed as a whole, but the words keep their spaces as they came. A run of 1.5
    // plus 0.5 becomes a word from 1.5 to 2.
    EXPECT_EQ(texts[0], (MeetingTimedText{QStringLiteral("hello there"), 1, 2,
                                          {{QStringLiteral("  hello"), 1, 1.5}, {QStringLiteral(" there  "), 1.5, 2}}}));
    // Runs without times do not discard the result: the text stays with the result's own range of
    // 6 to 7, and the word list is empty.
    EXPECT_EQ(texts[1], (MeetingTimedText{QStringLiteral("no times"), 6, 7, {}}));
    EXPECT_EQ(texts[2].text, QStringLiteral("a b c d"));
    // " b" has no length and " c" starts before zero, so both lose their word entry while staying
    // in the text. The last end is written as 7.4 + 0.2 so that it goes through the same rounding
    // as the code's sum.
    EXPECT_EQ(texts[2].words,
              (QList<MeetingTimedWord>{{QStringLiteral("a"), 7, 7.2}, {QStringLiteral(" d"), 7.4, 7.4 + 0.2}}));
}

TEST(MeetingFileTranscription, FeedsTheTrackAsMonoAt16kHzWithAtMost100Terms)
{
    AnalyzerFixture f;
    const QString track = f.silentTrack(1.0);
    QStringList terms;
    // More terms than the limit, each one distinct, so the check can show that the first 100 are
    // kept in their order.
    for (int i = 0; i < 150; ++i)
        terms.append(QStringLiteral("term%1").arg(i));
    f.transcribe(track, terms);
    f.transcribe(track);
    // The fake keeps one record per transcription, in order: index 0 had terms, index 1 had none.
    ASSERT_EQ(f.speech->modules.size(), 2u);
    const auto& first = *f.speech->modules[0];
    ASSERT_TRUE(first.contextualStrings);
    EXPECT_EQ(*first.contextualStrings, terms.mid(0, 100));
    EXPECT_FALSE(f.speech->modules[1]->contextualStrings) << "no terms, no context";
    EXPECT_EQ(first.configuration.purpose, SpeechPurpose::file);
    // One second of audio should arrive as about 16000 samples; anything from 15936 to 16064
    // passes.
    EXPECT_NEAR(double(first.samples), 16000, 64);
    EXPECT_TRUE(first.finalized);

    // A file without a sample ends the module at once.
    f.transcribe(f.silentTrack(0));
    EXPECT_TRUE(f.speech->modules[2]->cancelled);
    EXPECT_FALSE(f.speech->modules[2]->finalized);
}

// A cancellation while the recogniser finishes ends it at once, even when a result comes in
// just after the cancellation, before the next look at the token.
TEST(MeetingFileTranscription, ACancellationWhileTheRecogniserFinishesEndsIt)
{
    AnalyzerFixture f;
    CancellationSource source;
    // Called while the module is finalising, which puts the cancellation at that point on every
    // run and not wherever a timer would land.
    f.speech->whenFinalizing = [&](FakeSpeechFramework::Record& module) {
        source.cancel();
        // Gives the waiting reader a result to wake up for. It must still notice the cancellation
        // and neither return this text nor go back to waiting.
        module.channel->push(result({run("late", SpeechTimeRange{0, 1})}, 0, 1));
        // A recogniser still at work after the cancellation: it ends when ended, or gives up.
        for (int wait = 0; wait < 3000 && !module.cancelled; ++wait) // a minute: only a hang outlasts it
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    // Called directly because the fixture's own transcribe passes an empty token.
    EXPECT_THROW(transcribeMeetingTrack(*f.speech, f.silentTrack(), QStringLiteral("en_US"), {}, source.token()),
                 Cancelled);
    ASSERT_EQ(f.speech->modules.size(), 1u);
    EXPECT_TRUE(f.speech->modules[0]->cancelled) << "the recogniser was left to finish";
}

TEST(MeetingFileTranscription, ChecksTheLanguageAndItsModelBeforeTheFile)
{
    AnalyzerFixture f;
    // The file does not exist, so if it were opened first, its error would appear in place of the
    // expected codes.
    const QString missing = f.dir.filePath(QStringLiteral("missing.caf"));
    EXPECT_EQ(analysisErrorOf([&] { f.analyzer.transcribe(missing, QStringLiteral("fr_FR"), {}, {}).get(); }),
              MeetingAnalysisError::speechUnavailable);
    // Any status but installed ends the transcription, even a download in progress: it is not
    // waited for.
    for (const SpeechAssetStatus status :
         {SpeechAssetStatus::supported, SpeechAssetStatus::downloading, SpeechAssetStatus::unsupported}) {
        f.speech->status = status;
        EXPECT_EQ(analysisErrorOf([&] { f.transcribe(missing); }), MeetingAnalysisError::speechModelMissing);
    }
    // One module for each of the three statuses and none for fr_FR, so the language is checked
    // before a module is made and the model's status after it.
    EXPECT_EQ(f.speech->modules.size(), 3u);
    for (const auto& module : f.speech->modules)
        EXPECT_EQ(module->samples, 0);
}

// File errors keep their own type and message and are not turned into an analysis error such as
// unreadableAudio.
TEST(MeetingFileTranscription, AMissingOrNonAudioFileGivesTheSystemsError)
{
    AnalyzerFixture f;
    const QString text = f.dir.filePath(QStringLiteral("notes.caf"));
    test::writeFile(text, "not audio at all, just a few words of text");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {f.dir.filePath(QStringLiteral("missing.caf")), systemErrorDescription(ENOENT)},
        {text, audioFileErrorDescription(1)},
    };
    for (const auto& c : cases) {
        try {
            f.transcribe(c.path);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const Failure<MeetingAnalysisError>&) {
            // Analysis failures have their own handler ahead of the general one, so a wrong kind
            // of error is reported as such and not just as a different message.
            ADD_FAILURE() << "an analysis error for " << c.path.toStdString();
        } catch (const KorvelError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

namespace {

using Phase = MeetingAnalysisProgress::Phase;

// Adds a second analyzer, served, whose diarizer downloads from the local server; the inherited
// one is left alone. Both use the same speaker folder, so setSpeakersInstalled works for either.
// The server is declared first because the diarizer's base URL needs its port.
struct InstallModelsFixture : AnalyzerFixture {
    test::LoopbackModelServer server;
    std::shared_ptr<MeetingSpeakerDiarizer> diarizer = std::make_shared<MeetingSpeakerDiarizer>(
        speakerModel.kind, speakerFolder, QUrl(QStringLiteral("http://127.0.0.1:%1/m/").arg(server.port())));
    MeetingAnalyzer served{speech, languageModel, diarizer};
    // Guards reports, since progress may arrive on the analyzer's thread. Tests read the list
    // after get() has returned, when no more reports are being added.
    std::mutex mutex;
    std::vector<MeetingAnalysisProgress> reports;

    InstallModelsFixture()
    {
        // The path is the base URL's folder, then the model's revision, then the file name, and
        // each file gets one scripted answer.
        for (const auto& [name, bytes] : speakerModel.contents)
            server.script("/m/" + speakerModel.kind.revision.toUtf8() + '/' + name.toUtf8(), {test::served(bytes)});
    }
    std::future<void> install(const char* locale = "en_US", CancellationToken token = {})
    {
        return served.installModels(QString::fromUtf8(locale),
                                    [this](const MeetingAnalysisProgress& progress) {
                                        std::lock_guard lock(mutex);
                                        reports.push_back(progress);
                                    },
                                    std::move(token));
    }
};

} // namespace

TEST(MeetingAnalyzer, InstallModelsReportSequences)
{
    // The speech download has no fraction to report, so its progress is nullopt, while the speaker
    // step goes from 0 to 1.
    const MeetingAnalysisProgress speech{Phase::downloadingSpeech, std::nullopt};
    const MeetingAnalysisProgress speakersStart{Phase::downloadingSpeakers, 0.0};
    const MeetingAnalysisProgress speakersDone{Phase::downloadingSpeakers, 1.0};
    const struct {
        const char* name;
        SpeechAssetStatus status;
        bool offersInstallation;
        bool speakersInstalled;
        std::vector<MeetingAnalysisProgress> reports;
        std::optional<MeetingAnalysisError> error;
        // Requests that reached the speaker file server. The generated model has one file, so a
        // complete download is a single request.
        int requests;
    } cases[] = {
        {"everything present", SpeechAssetStatus::installed, false, true, {speakersStart, speakersDone}, {}, 0},
        {"speaker files missing", SpeechAssetStatus::installed, false, false, {speakersStart, speakersDone}, {}, 1},
        {"speech missing, no request offered", SpeechAssetStatus::supported, false, false, {speech},
         MeetingAnalysisError::speechModelMissing, 0},
        {"speech missing, the offered request installs it", SpeechAssetStatus::downloading, true, true,
         {speech, speakersStart, speakersDone}, {}, 0},
    };
    // With everything present the speaker step still reports its start and end but asks the server
    // for nothing. When speech is missing and no installation is offered, the run fails before the
    // speaker step.
    for (const auto& c : cases) {
        InstallModelsFixture f;
        f.speech->status = c.status;
        f.speech->offersInstallation = c.offersInstallation;
        f.setSpeakersInstalled(c.speakersInstalled);
        EXPECT_EQ(analysisErrorOf([&] { f.install().get(); }), c.error) << c.name;
        EXPECT_EQ(f.reports, c.reports) << c.name;
        EXPECT_EQ(f.server.requests().size(), c.requests) << c.name;
        // The speaker files are there afterwards if they were there before or if the run
        // succeeded. Only the row that fails at speech leaves them missing.
        EXPECT_EQ(f.diarizer->isInstalled(), c.speakersInstalled || !c.error) << c.name;
    }

    InstallModelsFixture unsupported;
    // A language without a recogniser is turned down before any progress is reported or an
    // installation requested.
    EXPECT_EQ(analysisErrorOf([&] { unsupported.install("de_DE").get(); }), MeetingAnalysisError::speechUnavailable);
    EXPECT_TRUE(unsupported.reports.empty());
    EXPECT_EQ(unsupported.speech->installationRequests, 0);
}

TEST(MeetingAnalyzer, CancellingTheSpeechDownloadEndsBeforeTheSpeakerStep)
{
    InstallModelsFixture f;
    f.setSpeakersInstalled(false);
    f.speech->status = SpeechAssetStatus::supported;
    f.speech->offersInstallation = true;
    // The promise is not fulfilled during the test, so the only way for the installation to end is
    // the cancellation.
    std::promise<void> never;
    f.speech->installGate = never.get_future().share();
    CancellationSource source;
    auto installation = f.install("en_US", source.token());
    // Waits until the download is under way; cancelling sooner could stop the run before its first
    // report.
    while (!f.speech->installationStarted)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    source.cancel();
    EXPECT_THROW(installation.get(), Cancelled);
    EXPECT_EQ(f.reports, (std::vector<MeetingAnalysisProgress>{{Phase::downloadingSpeech, std::nullopt}}));
    // The speaker files were removed at the start, so reaching the speaker step would have shown
    // up as a request here.
    EXPECT_TRUE(f.server.requests().isEmpty());
}
