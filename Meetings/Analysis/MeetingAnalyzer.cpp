/*
 * Runs the meeting operations on background threads and returns their outcome, value or exception,
 * through futures. Each such method copies or moves its arguments into a lambda and hands it to
 * Jobs::start, which owns the thread. The lambdas use the analyzer's members through this, so
 * destruction has to wait for them. The speech framework and language model pointers stay fixed
 * after construction, while the diarizer can be replaced and is therefore read under its own lock.
 * Analysis and notes jobs build a MeetingLocalAnalysisSteps from these three and pass it to the
 * pipeline.
 */
#include "Meetings/Analysis/MeetingAnalyzer.h"

#include "Core/KorvelError.h"
#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingFileTranscription.h"
#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Meetings/Analysis/MeetingSummaryUnavailableReason.h"
#include "Meetings/Analysis/MeetingTopicSuggestions.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace korvel {

// One thread per running operation; finished threads are joined when the next starts.
struct MeetingAnalyzer::Jobs {
    struct Job {
        std::thread thread;
        // Shared with the thread, which holds its own reference and so needs no access to the list
        // entry or the mutex to signal its end.
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    };
    // Guards the list while jobs are added and finished ones removed; the work itself runs without
    // it.
    std::mutex mutex;
    std::list<Job> jobs;

    template <typename F>
    auto start(F work) -> std::future<std::invoke_result_t<F>>
    {
        using T = std::invoke_result_t<F>;
        auto promise = std::make_shared<std::promise<T>>();
        auto future = promise->get_future();
        std::lock_guard lock(mutex);
        joinFinishedLocked();
        Job& job = jobs.emplace_back();
        // Anything the work throws is stored in the promise and rethrown by the future's get(). An
        // exception leaving the thread function would end the program through std::terminate.
        job.thread = std::thread([work = std::move(work), promise, finished = job.finished]() mutable {
            try {
                // set_value takes no argument for a void result such as that of installModels, so
                // the two cases need separate code.
                if constexpr (std::is_void_v<T>) {
                    work();
                    promise->set_value();
                } else {
                    promise->set_value(work());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
            // Set after the promise is fulfilled, so joining a job marked finished waits for the
            // thread to wind down and not for its work.
            finished->store(true);
        });
        return future;
    }

    // The caller must hold the mutex. erase returns the next entry, so the iterator advances by
    // hand only past running jobs: of finished, running, finished, the middle one stays.
    void joinFinishedLocked()
    {
        for (auto it = jobs.begin(); it != jobs.end();) {
            if (it->finished->load()) {
                it->thread.join();
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Destroying a joinable std::thread calls std::terminate, so running jobs are waited for. The
    // mutex is not taken, so no start may be in progress, and a job must not destroy its own
    // analyzer, as it would be joining itself.
    ~Jobs()
    {
        for (Job& job : jobs)
            job.thread.join();
    }
};

MeetingAnalyzer::MeetingAnalyzer(std::shared_ptr<SpeechFramework> speech,
                                 std::shared_ptr<LanguageModelClient> languageModel,
                                 std::shared_ptr<MeetingSpeakerDiarizer> diarizer)
    : m_speech(std::move(speech)),
      m_languageModel(std::move(languageModel)),
      m_diarizer(diarizer ? std::move(diarizer)
                          : std::make_shared<MeetingSpeakerDiarizer>(DspDiarizationEngine::kind())),
      m_jobs(std::make_unique<Jobs>())
{
}

// Defined here because the unique_ptr needs the complete Jobs type. m_jobs is the last member
// declared and so the first destroyed: its threads are joined while the lock and the service
// pointers they use still exist.
MeetingAnalyzer::~MeetingAnalyzer() = default;

// The returned shared_ptr keeps the diarizer alive for a job that is using it, even if setDiarizer
// replaces it meanwhile.
std::shared_ptr<MeetingSpeakerDiarizer> MeetingAnalyzer::diarizer() const
{
    std::lock_guard lock(m_diarizerLock);
    return m_diarizer;
}

// Must not be null: the jobs call through the pointer unchecked, and the fallback engine is chosen
// in the constructor alone.
void MeetingAnalyzer::setDiarizer(std::shared_ptr<MeetingSpeakerDiarizer> diarizer)
{
    std::lock_guard lock(m_diarizerLock);
    m_diarizer = std::move(diarizer);
}

std::future<MeetingAnalysisAvailability> MeetingAnalyzer::availability(const QString& localeIdentifier)
{
    // The identifier is captured by value because the caller's reference may be gone by the time
    // the thread runs.
    return m_jobs->start([this, localeIdentifier] {
        MeetingAnalysisAvailability availability;
        if (const auto resolution = MeetingSpeechEngine::resolve(*m_speech, localeIdentifier)) {
            const auto module =
                MeetingSpeechEngine::module(*m_speech, resolution->engine, resolution->locale, SpeechPurpose::file);
            switch (m_speech->assetStatus(*module)) {
            // A download already under way still counts as needsDownload, since the model cannot
            // be used yet.
            case SpeechAssetStatus::supported:
            case SpeechAssetStatus::downloading:
                availability.speech = MeetingModelAvailability::needsDownload();
                break;
            case SpeechAssetStatus::installed:
                availability.speech = MeetingModelAvailability::ready();
                break;
            case SpeechAssetStatus::unsupported:
                availability.speech = MeetingModelAvailability::unavailable(speechModelUnsupportedSentence());
                break;
            }
        } else {
            // No engine resolved for the language, which gets a different sentence from an engine
            // whose model is unsupported.
            availability.speech = MeetingModelAvailability::unavailable(speechLanguageUnsupportedSentence());
        }
        availability.speakers =
            diarizer()->isInstalled() ? MeetingModelAvailability::ready() : MeetingModelAvailability::needsDownload();
        availability.summaryUnavailableReason = summaryUnavailableReason(localeIdentifier);
        return availability;
    });
}

std::optional<QString> MeetingAnalyzer::summaryUnavailableReason(const QString& localeIdentifier) const
{
    return korvel::summaryUnavailableReason(meetingIntelligenceState(*m_languageModel, localeIdentifier));
}

std::future<void> MeetingAnalyzer::installModels(const QString& localeIdentifier, ProgressHandler progress,
                                                CancellationToken token)
{
    // Speech comes first, so an unsupported language fails before any speaker model is fetched.
    // The handler is called without a test for empty, so unlike in the pipeline it must be
    // callable.
    return m_jobs->start([this, localeIdentifier, progress = std::move(progress), token = std::move(token)] {
        using Phase = MeetingAnalysisProgress::Phase;
        const auto resolution = MeetingSpeechEngine::resolve(*m_speech, localeIdentifier);
        if (!resolution)
            throw Failure<MeetingAnalysisError>(MeetingAnalysisError::speechUnavailable);
        const auto module =
            MeetingSpeechEngine::module(*m_speech, resolution->engine, resolution->locale, SpeechPurpose::file);
        if (m_speech->assetStatus(*module) != SpeechAssetStatus::installed) {
            progress({Phase::downloadingSpeech, std::nullopt});
            // There may be no request to run. That is not treated as an error by itself; the
            // status check that follows decides.
            if (const auto request = m_speech->installationRequest(*module)) {
                request->downloadAndInstall(token);
                token.throwIfCancelled();
            }
            // The status is read afresh instead of trusting the download: a model still not
            // installed here ends in speechModelMissing, and the speaker model is not started.
            if (m_speech->assetStatus(*module) != SpeechAssetStatus::installed)
                throw Failure<MeetingAnalysisError>(MeetingAnalysisError::speechModelMissing);
        }
        token.throwIfCancelled();
        // Reported even when the speech model was already present, so the speaker phase begins at
        // 0 in each run that reaches it.
        progress({Phase::downloadingSpeakers, 0.0});
        diarizer()->install([&progress](double fraction) { progress({Phase::downloadingSpeakers, fraction}); },
                            token);
    });
}

std::future<QList<MeetingTimedText>> MeetingAnalyzer::transcribe(const QString& path, const QString& localeIdentifier,
                                                                 const QStringList& terms, CancellationToken token)
{
    return m_jobs->start([this, path, localeIdentifier, terms, token = std::move(token)] {
        return transcribeMeetingTrack(*m_speech, path, localeIdentifier, terms, token);
    });
}

std::future<MeetingAnalysisResult> MeetingAnalyzer::analyze(MeetingAnalysisInput input, ProgressHandler progress,
                                                            CancellationToken token)
{
    return m_jobs->start([this, input = std::move(input), progress = std::move(progress), token = std::move(token)] {
        // The diarizer is fetched inside the job and held by steps for the whole run, so a later
        // replacement does not change voices halfway through a recording.
        MeetingLocalAnalysisSteps steps(m_speech, diarizer(), m_languageModel);
        return MeetingAnalysisPipeline::analyze(steps, input, progress, token);
    });
}

std::future<MeetingAnalysisResult> MeetingAnalyzer::summarizeSavedTranscript(
    QString title, QList<MeetingTranscriptSegment> transcript, QString localeIdentifier, QList<MeetingSpeaker> speakers,
    QStringList attendees, QList<double> bookmarks, MeetingNoteTemplate noteTemplate,
    std::optional<MeetingVocabulary> vocabulary, ProgressHandler progress, CancellationToken token)
{
    // Copies the parameters into the job, as they end with this call; this is captured as a
    // pointer and stays valid because the destructor joins the thread.
    return m_jobs->start([=, this] {
        MeetingLocalAnalysisSteps steps(m_speech, diarizer(), m_languageModel);
        return MeetingAnalysisPipeline::summarizeSavedTranscript(steps, title, transcript, localeIdentifier, speakers,
                                                                 attendees, bookmarks, noteTemplate, vocabulary,
                                                                 progress, token);
    });
}

std::future<std::optional<QStringList>> MeetingAnalyzer::suggestTopics(QString title, MeetingSummary summary,
                                                                       QString localeIdentifier,
                                                                       CancellationToken token)
{
    // Needs the language model alone, so it bypasses the analysis steps and the diarizer. Errors
    // and cancellation reach the caller through the future.
    return m_jobs->start([=, this] {
        return MeetingTopicSuggestions::suggestTopics(*m_languageModel, title, summary, localeIdentifier, token);
    });
}

} // namespace korvel
