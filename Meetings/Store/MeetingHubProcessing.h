#pragma once
// The meetings hub's the analysis of saved meetings, as it hands them out: the hub keeps the state and does
// the work; this part answers for it and carries its signals.

#include "Meetings/Store/MeetingProcessing.h"

namespace korvel {

class MeetingHub;

class MeetingHubProcessing final : public MeetingProcessing {
    Q_OBJECT
public:
    explicit MeetingHubProcessing(MeetingHub& hub) : m_hub(hub) {}

    void configure(const QString& language) override;
    QString localeIdentifier() const override;
    void process(const QUuid& id) override;
    void cancelProcessing(const QUuid& id) override;
    bool canRegenerateNotes(const MeetingRecord& record) const override;
    void regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate) override;
    void keepEarlierNotes(const QUuid& meetingID) override;
    void suggestTopicsIfNeeded(const QUuid& meetingID) override;
    const MeetingSpeakerModelState& speakerModelState() const override;
    QString modelDownloadText() const override;
    std::optional<double> modelDownloadProgress() const override;
    const std::optional<QString>& summaryUnavailableReason() const override;
    void downloadSpeakerModel() override;

private:
    MeetingHub& m_hub;
};

} // namespace korvel
