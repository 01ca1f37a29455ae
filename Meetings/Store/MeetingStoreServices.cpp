#include "Meetings/Store/MeetingStoreServices.h"

#include "Core/KorvelError.h"

#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Capture/MeetingAudioCapture.h"

namespace korvel {

MeetingAudioCaptureControl::MeetingAudioCaptureControl(MeetingAudioCapture& capture, std::shared_ptr<void> owner)
    : m_owner(std::move(owner)), m_capture(capture)
{
}

void MeetingAudioCaptureControl::start(const QString& directory, QObject* context, Completion<void> completion)
{
    m_capture.start(directory, context, std::move(completion));
}

void MeetingAudioCaptureControl::pause(QObject* context, Completion<void> completion)
{
    m_capture.pause(context, std::move(completion));
}

void MeetingAudioCaptureControl::resume(QObject* context, Completion<void> completion)
{
    m_capture.resume(context, std::move(completion));
}

void MeetingAudioCaptureControl::stop(QObject* context, Completion<MeetingCapturedAudio> completion)
{
    m_capture.stop(context, std::move(completion));
}

void MeetingAudioCaptureControl::cancel(QObject* context, Completion<void> completion)
{
    m_capture.cancel(context, std::move(completion));
}

void MeetingAudioCaptureControl::status(QObject* context, Completion<MeetingAudioCaptureStatus> completion)
{
    m_capture.status(context, std::move(completion));
}

MeetingAnalyzerAvailability::MeetingAnalyzerAvailability(std::shared_ptr<MeetingAnalyzer> analyzer)
    : m_analyzer(std::move(analyzer))
{
}

MeetingAnalyzerAvailability::~MeetingAnalyzerAvailability() = default;

void MeetingAnalyzerAvailability::availability(const QString& localeIdentifier, QObject* context,
                                               std::function<void(MeetingAnalysisAvailability)> completion)
{
    auto future = std::make_shared<std::future<MeetingAnalysisAvailability>>(m_analyzer->availability(localeIdentifier));
    m_worker.run([future] { return future->get(); }, context,
                 [completion = std::move(completion)](Outcome<MeetingAnalysisAvailability> outcome) {
                     // The analyzer's availability never fails; an escaped error reads as unavailable.
                     if (outcome.ok()) {
                         completion(outcome.get());
                         return;
                     }
                     MeetingAnalysisAvailability failed;
                     failed.speech = MeetingModelAvailability::unavailable(
                         messageOf(outcome.error(), speechLanguageUnsupportedSentence()));
                     completion(failed);
                 });
}

} // namespace korvel
