#pragma once
// The analysis of saved meetings: the queue, one analysis at a time, the speaker-model
// download, notes written again or kept, and topic suggestions. Main thread only; every
// completion re-checks the state it depends on before it writes.

#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/Model/MeetingVocabulary.h"
#include "Meetings/Store/MeetingProcessing.h"
#include "Meetings/Store/MeetingStoreServices.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace korvel {

class MeetingRecordKeeper;
class UserDefaults;

struct MeetingAnalysisQueueParts {
    MeetingRecordKeeper& records;
    std::unique_ptr<MeetingAnalysisService> analyzer; // none: nothing is ever ready
    // The locale of "auto".
    std::function<QString()> systemLocale;
    // Home of the learned vocabulary; none: nothing is learned.
    UserDefaults* defaults = nullptr;
};

class MeetingAnalysisQueue final : public MeetingProcessing {
    Q_OBJECT
public:
    explicit MeetingAnalysisQueue(MeetingAnalysisQueueParts parts, QObject* parent = nullptr);
    ~MeetingAnalysisQueue() override;

    void configure(const QString& language) override;
    QString localeIdentifier() const override { return m_localeIdentifier; }
    // One meeting runs at a time, oldest first.
    void process(const QUuid& id) override;
    void cancelProcessing(const QUuid& id) override;
    bool canRegenerateNotes(const MeetingRecord& record) const override;
    void regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate) override;
    void keepEarlierNotes(const QUuid& meetingID) override;
    void suggestTopicsIfNeeded(const QUuid& meetingID) override;
    const MeetingSpeakerModelState& speakerModelState() const override { return m_speakerModelState; }
    QString modelDownloadText() const override { return m_modelDownloadText; }
    std::optional<double> modelDownloadProgress() const override { return m_modelDownloadProgress; }
    const std::optional<QString>& summaryUnavailableReason() const override { return m_summaryUnavailableReason; }
    // One download at a time; the meetings that waited for it are queued after it.
    void downloadSpeakerModel() override;

    // The meeting being recorded, as the recorder tells it; it is not analysed meanwhile.
    void setRecordingMeetingID(const std::optional<QUuid>& id) { m_recordingMeetingID = id; }

    const std::optional<QUuid>& analyzingMeetingID() const { return m_analyzingMeetingID; }
    // One line about the running analysis step; empty when none runs.
    const QString& stageText() const { return m_stageText; }
    const QList<QUuid>& pendingAnalysis() const { return m_pendingAnalysis; }

    // Takes the meeting out of the queue and cancels its running analysis; returns that
    // analysis, to wait for its end, or none.
    MeetingStoreTaskHandle withdraw(const QUuid& id);
    // A spelling fix the user made while the meeting's analysis runs on its own copy.
    void noteCorrection(const QUuid& id, const QString& heard, const QString& term);

    // An analysis or a download runs.
    bool isBusy() const;
    // Quitting: queued regenerations give the notes back; the running work is cancelled.
    void stopForQuit();
    // Calls `done` once the running analysis and download have ended.
    void whenIdle(std::function<void()> done) const;

signals:
    void analyzingMeetingIDChanged();
    void stageTextChanged();
    void busyMayHaveChanged();

private:
    using Task = MeetingStoreTask;
    using TaskHandle = MeetingStoreTaskHandle;

    // One analysis task: what it was given when it began.
    struct AnalysisRun {
        TaskHandle task;
        QUuid id;
        MeetingRecord record; // as it was when the run began; it decides the kind of run
        QString localeIdentifier;
        QList<std::pair<QString, QString>> corrections; // spelling fixes (heard, term) made meanwhile
        bool wroteNotes = false;
    };

    void setAnalyzingMeetingID(const std::optional<QUuid>& id);
    void setStageText(const QString& text);
    void setSpeakerModelState(const MeetingSpeakerModelState& state);
    void setModelDownload(const QString& text, const std::optional<double>& progress);

    // Queues what the loaded library left unprocessed.
    void libraryLoaded();
    void refreshAvailability(std::function<void()> done);
    void applyAvailability(const MeetingAnalysisAvailability& availability);
    void processNext();
    // Queues every meeting that waited for the speech or speaker model.
    void processWaitingForModels();
    void runAnalysis(const std::shared_ptr<AnalysisRun>& run);
    void runFullAnalysis(const std::shared_ptr<AnalysisRun>& run);
    MeetingAnalysisService::Progress analysisProgressHandler(const std::shared_ptr<AnalysisRun>& run);
    void analysisProgress(const MeetingAnalysisProgress& progress, const QUuid& id);
    void analysisFinished(const std::shared_ptr<AnalysisRun>& run, Outcome<MeetingAnalysisResult> outcome);
    void writeAnalysisResult(AnalysisRun& run, MeetingAnalysisResult result);
    void analysisFailed(const AnalysisRun& run, std::exception_ptr error);
    void endAnalysis(const std::shared_ptr<AnalysisRun>& run);
    MeetingVocabulary loadVocabulary() const;

    MeetingRecordKeeper& m_records;
    std::unique_ptr<MeetingAnalysisService> m_analyzer;
    std::optional<QUuid> m_recordingMeetingID;
    std::function<QString()> m_systemLocale;
    UserDefaults* m_defaults = nullptr;
    QString m_localeIdentifier;

    std::optional<QUuid> m_analyzingMeetingID;
    std::optional<QUuid> m_suggestingTopicsID;
    QString m_stageText;
    MeetingSpeakerModelState m_speakerModelState; // checking
    QString m_modelDownloadText;
    std::optional<double> m_modelDownloadProgress;
    std::optional<QString> m_summaryUnavailableReason;

    QList<QUuid> m_pendingAnalysis;
    std::shared_ptr<AnalysisRun> m_analysisRun;
    TaskHandle m_analysisTask;
    TaskHandle m_modelTask;
};

} // namespace korvel
