/*
 * Turns the analyzer's futures into completions. Each operation calls the analyzer on the caller's
 * thread, then hands the returned future to a worker, which blocks in get() and passes the outcome
 * on with the caller's context. Both kinds of analysis run share one worker, while availability,
 * installation and topics each have their own. Cancelling goes through the token given to the
 * analyzer; the worker still waits until the future is ready.
 */
#include "Meetings/Store/MeetingStoreServices.h"

#include "Core/KorvelError.h"

#include "Meetings/Analysis/MeetingAnalyzer.h"

namespace korvel {

MeetingAnalyzerService::MeetingAnalyzerService(std::shared_ptr<MeetingAnalyzer> analyzer)
    : m_analyzer(std::move(analyzer))
{
}

MeetingAnalyzerService::~MeetingAnalyzerService() = default;

void MeetingAnalyzerService::availability(const QString& localeIdentifier, QObject* context,
                                          std::function<void(MeetingAnalysisAvailability)> completion)
{
    // A std::future can only be moved, so it is held by a shared pointer to keep the lambda
    // copyable. get() may be called once, which the single task respects.
    auto future = std::make_shared<std::future<MeetingAnalysisAvailability>>(m_analyzer->availability(localeIdentifier));
    m_availabilityWorker.run([future] { return future->get(); }, context,
                             [completion = std::move(completion)](Outcome<MeetingAnalysisAvailability> outcome) {
                                 // The analyzer's availability never fails; an escaped error reads as unavailable.
                                 if (outcome.ok()) {
                                     completion(outcome.get());
                                     return;
                                 }
                                 // Only the speech part is filled in, with the error's message;
                                 // the other parts keep their defaults.
                                 MeetingAnalysisAvailability failed;
                                 failed.speech = MeetingModelAvailability::unavailable(
                                     messageOf(outcome.error(), speechLanguageUnsupportedSentence()));
                                 completion(failed);
                             });
}

void MeetingAnalyzerService::analyze(MeetingAnalysisInput input, Progress progress, CancellationToken token,
                                     QObject* context, Completion<MeetingAnalysisResult> completion)
{
    auto future = std::make_shared<std::future<MeetingAnalysisResult>>(
        m_analyzer->analyze(std::move(input), std::move(progress), std::move(token)));
    // get() rethrows an error stored in the future, so a failed analysis has to reach the
    // completion as an outcome.
    m_analysisWorker.run([future] { return future->get(); }, context, std::move(completion));
}

void MeetingAnalyzerService::summarizeSavedTranscript(MeetingSavedTranscriptInput input, Progress progress,
                                                      CancellationToken token, QObject* context,
                                                      Completion<MeetingAnalysisResult> completion)
{
    // Unpacks the input into the analyzer's separate arguments; from here the wait is the same as
    // in analyze().
    auto future = std::make_shared<std::future<MeetingAnalysisResult>>(m_analyzer->summarizeSavedTranscript(
        input.title, input.transcript, input.localeIdentifier, input.speakers, input.attendees, input.bookmarks,
        input.noteTemplate, input.vocabulary, std::move(progress), std::move(token)));
    m_analysisWorker.run([future] { return future->get(); }, context, std::move(completion));
}

void MeetingAnalyzerService::installModels(const QString& localeIdentifier, Progress progress,
                                           CancellationToken token, QObject* context, Completion<void> completion)
{
    // A void future carries no value, but get() is still needed to wait for the installation and
    // to raise its failure.
    auto future = std::make_shared<std::future<void>>(
        m_analyzer->installModels(localeIdentifier, std::move(progress), std::move(token)));
    m_installWorker.run([future] { future->get(); }, context, std::move(completion));
}

void MeetingAnalyzerService::suggestTopics(const QString& title, const MeetingSummary& summary,
                                           const QString& localeIdentifier, QObject* context,
                                           std::function<void(std::optional<QStringList>)> completion)
{
    auto future = std::make_shared<std::future<std::optional<QStringList>>>(
        m_analyzer->suggestTopics(title, summary, localeIdentifier));
    m_topicWorker.run([future] { return future->get(); }, context,
                      [completion = std::move(completion)](Outcome<std::optional<QStringList>> outcome) {
                          // A failure and a model without an answer both arrive as nullopt, so the
                          // caller cannot tell them apart.
                          completion(outcome.ok() ? outcome.get() : std::nullopt);
                      });
}

} // namespace korvel
