#pragma once
// The meeting analysis: what it can do for a language right now, the installation of the
// speech and speaker models, and the transcription of recorded tracks. Each operation runs as a background job of its own, so an
// availability question is answered while a long transcription runs.

#include "Core/Cancellation.h"
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Meetings/Analysis/MeetingAnalysisProgress.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Meetings/Transcript/MeetingTimedText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace korvel {

class LanguageModelClient;
class MeetingSpeakerDiarizer;
class SpeechFramework;

class MeetingAnalyzer {
public:
    using AnalysisError = MeetingAnalysisError;
    using TimedText = MeetingTimedText;
    using TimedWord = MeetingTimedWord;

    using ProgressHandler = std::function<void(const MeetingAnalysisProgress&)>;

    // `diarizer` null: the signal-processing engine, which needs no files.
    MeetingAnalyzer(std::shared_ptr<SpeechFramework> speech, std::shared_ptr<LanguageModelClient> languageModel,
                    std::shared_ptr<MeetingSpeakerDiarizer> diarizer = nullptr);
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
    // Installs the language's speech data, then the speaker model. Reports
    // (downloadingSpeech) while speech data is fetched, then (downloadingSpeakers, 0) and
    // the speaker model's fractions up to 1; reports come from the working thread.
    // Throws speechUnavailable, speechModelMissing, the diarizer's errors or Cancelled.
    std::future<void> installModels(const QString& localeIdentifier, ProgressHandler progress,
                                    CancellationToken token = {});
    // The voice separation in use; any thread.
    std::shared_ptr<MeetingSpeakerDiarizer> diarizer() const;
    // Replaces the voice separation for the jobs that start from now on; any thread.
    void setDiarizer(std::shared_ptr<MeetingSpeakerDiarizer> diarizer);
    // One track's final sentences with word times (see transcribeMeetingTrack); only the
    // first 100 terms are used.
    std::future<QList<MeetingTimedText>> transcribe(const QString& path, const QString& localeIdentifier,
                                                    const QStringList& terms, CancellationToken token);

    // The whole analysis of one recording, as MeetingAnalysisPipeline::analyze on this
    // computer's speech, diarizer and language model.
    std::future<MeetingAnalysisResult> analyze(MeetingAnalysisInput input, ProgressHandler progress,
                                               CancellationToken token = {});
    // The notes step alone, for a transcript kept with the meeting.
    std::future<MeetingAnalysisResult> summarizeSavedTranscript(
        QString title, QList<MeetingTranscriptSegment> transcript, QString localeIdentifier,
        QList<MeetingSpeaker> speakers, QStringList attendees, QList<double> bookmarks,
        MeetingNoteTemplate noteTemplate, std::optional<MeetingVocabulary> vocabulary, ProgressHandler progress,
        CancellationToken token = {});
    // One or two topic names for the notes (see MeetingTopicSuggestions::suggestTopics).
    std::future<std::optional<QStringList>> suggestTopics(QString title, MeetingSummary summary,
                                                          QString localeIdentifier, CancellationToken token = {});

private:
    struct Jobs;
    std::shared_ptr<SpeechFramework> m_speech;
    std::shared_ptr<LanguageModelClient> m_languageModel;
    mutable std::mutex m_diarizerLock;
    std::shared_ptr<MeetingSpeakerDiarizer> m_diarizer;
    std::unique_ptr<Jobs> m_jobs;
};

} // namespace korvel
