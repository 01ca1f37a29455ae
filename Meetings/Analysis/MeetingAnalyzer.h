#pragma once
// The meeting analysis: what it can do for a language right now, and the transcription
// of recorded tracks. Each operation runs as a background job of its own, so an
// availability question is answered while a long transcription runs.

#include "Core/Cancellation.h"
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Meetings/Transcript/MeetingTimedText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace korvel {

class LanguageModelClient;
class SpeechFramework;

class MeetingAnalyzer {
public:
    using AnalysisError = MeetingAnalysisError;
    using TimedText = MeetingTimedText;
    using TimedWord = MeetingTimedWord;

    // `speakerModelInstalled` tells whether every speaker-model file is in place; without
    // it the speaker model counts as ready.
    MeetingAnalyzer(std::shared_ptr<SpeechFramework> speech, std::shared_ptr<LanguageModelClient> languageModel,
                    std::function<bool()> speakerModelInstalled = {});
    // Waits for the jobs still running; cancel transcriptions first.
    ~MeetingAnalyzer();
    MeetingAnalyzer(const MeetingAnalyzer&) = delete;
    MeetingAnalyzer& operator=(const MeetingAnalyzer&) = delete;

    // The speech model, the speaker model and the notes for the language, checked afresh
    // in that order. Never fails.
    std::future<MeetingAnalysisAvailability> availability(const QString& localeIdentifier);
    // Why notes cannot be written now, absent when they can; from the language model's
    // last known state, without waiting. Any thread.
    std::optional<QString> summaryUnavailableReason(const QString& localeIdentifier) const;
    // One track's final sentences with word times (see transcribeMeetingTrack); only the
    // first 100 terms are used.
    std::future<QList<MeetingTimedText>> transcribe(const QString& path, const QString& localeIdentifier,
                                                    const QStringList& terms, CancellationToken token);

private:
    struct Jobs;
    std::shared_ptr<SpeechFramework> m_speech;
    std::shared_ptr<LanguageModelClient> m_languageModel;
    std::function<bool()> m_speakerModelInstalled;
    std::unique_ptr<Jobs> m_jobs;
};

} // namespace korvel
