#pragma once
// What the meeting store drives besides the repository, each behind a small interface so
// tests pass fakes: the analysis and the live transcript (the capture's is MeetingCaptureControl).

#include "Core/Cancellation.h"
#include "Core/Outcome.h"
#include "Core/SerialWorker.h"
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Meetings/Analysis/MeetingAnalysisProgress.h"
#include "Meetings/Capture/MeetingCaptureControl.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscript.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korvel {

class MeetingAnalyzer;

// What the analysis can do for a language; never fails.
class MeetingAvailabilitySource {
public:
    virtual ~MeetingAvailabilitySource() = default;
    virtual void availability(const QString& localeIdentifier, QObject* context,
                              std::function<void(MeetingAnalysisAvailability)> completion) = 0;
};

// What a notes-only run hands to the analysis: a kept transcript and what the notes need.
struct MeetingSavedTranscriptInput {
    QString title;
    QList<MeetingTranscriptSegment> transcript;
    QString localeIdentifier;
    QList<MeetingSpeaker> speakers;
    QStringList attendees;
    QList<double> bookmarks;
    MeetingNoteTemplate noteTemplate = MeetingNoteTemplate::automatic;
    MeetingVocabulary vocabulary;
};

// The analyzer as the store drives it. Completions run on `context`'s thread and are dropped
// when `context` is gone; progress reports come from any thread.
class MeetingAnalysisService : public MeetingAvailabilitySource {
public:
    using Progress = std::function<void(const MeetingAnalysisProgress&)>;
    template <typename T>
    using Completion = std::function<void(Outcome<T>)>;

    // Transcribes, separates and names the tracks and writes the notes.
    virtual void analyze(MeetingAnalysisInput input, Progress progress, CancellationToken token, QObject* context,
                         Completion<MeetingAnalysisResult> completion) = 0;
    // Repairs names in a kept transcript, then writes the notes.
    virtual void summarizeSavedTranscript(MeetingSavedTranscriptInput input, Progress progress,
                                          CancellationToken token, QObject* context,
                                          Completion<MeetingAnalysisResult> completion) = 0;
    // Installs the language's speech data and the speaker model.
    virtual void installModels(const QString& localeIdentifier, Progress progress, CancellationToken token,
                               QObject* context, Completion<void> completion) = 0;
    // One or two topic names; no list when the model cannot answer now.
    virtual void suggestTopics(const QString& title, const MeetingSummary& summary, const QString& localeIdentifier,
                               QObject* context, std::function<void(std::optional<QStringList>)> completion) = 0;
};

// The analyzer of this computer; each kind of operation waits on a worker of its own, so an
// availability question is answered while a long analysis runs.
class MeetingAnalyzerService final : public MeetingAnalysisService {
public:
    explicit MeetingAnalyzerService(std::shared_ptr<MeetingAnalyzer> analyzer);
    ~MeetingAnalyzerService() override;
    void availability(const QString& localeIdentifier, QObject* context,
                      std::function<void(MeetingAnalysisAvailability)> completion) override;
    void analyze(MeetingAnalysisInput input, Progress progress, CancellationToken token, QObject* context,
                 Completion<MeetingAnalysisResult> completion) override;
    void summarizeSavedTranscript(MeetingSavedTranscriptInput input, Progress progress, CancellationToken token,
                                  QObject* context, Completion<MeetingAnalysisResult> completion) override;
    void installModels(const QString& localeIdentifier, Progress progress, CancellationToken token, QObject* context,
                       Completion<void> completion) override;
    void suggestTopics(const QString& title, const MeetingSummary& summary, const QString& localeIdentifier,
                       QObject* context, std::function<void(std::optional<QStringList>)> completion) override;

private:
    std::shared_ptr<MeetingAnalyzer> m_analyzer;
    SerialWorker m_availabilityWorker{QStringLiteral("meeting-availability")};
    SerialWorker m_analysisWorker{QStringLiteral("meeting-analysis")};
    SerialWorker m_installWorker{QStringLiteral("meeting-model-install")};
    SerialWorker m_topicWorker{QStringLiteral("meeting-topics")};
};

// No live transcript: every call does nothing.
class NoMeetingLiveTranscript final : public MeetingLiveTranscript {
public:
    void start(const QString&, const QStringList&) override {}
    void setPaused(bool) override {}
    void stop() override {}
    void whenCleanedUp(std::function<void()> done) override { done(); }
};

} // namespace korvel
