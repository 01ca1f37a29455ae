#pragma once
// The meetings hub's the saved meetings and their edits, as it hands them out: the hub keeps the state and does
// the work; this part answers for it and carries its signals.

#include "Meetings/Store/MeetingList.h"

namespace korvel {

class MeetingHub;

class MeetingHubList final : public MeetingList {
    Q_OBJECT
public:
    explicit MeetingHubList(MeetingHub& hub) : m_hub(hub) {}

    using MeetingList::records;
    const QList<MeetingRecord>& records() const override;
    bool isLoading() const override;
    const QSet<QUuid>& deletingIDs() const override;
    bool canDelete(const MeetingRecord& meeting) const override;
    bool canDeleteRecording(const MeetingRecord& meeting) const override;
    void deleteMeeting(const MeetingRecord& meeting) override;
    void deleteRecording(const MeetingRecord& meeting) override;
    void exportNotes(const MeetingRecord& meeting, const QString& path) override;
    QStringList categories() const override;
    void setCategories(const QUuid& meetingID, const QStringList& categories) override;
    void renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name) override;
    void correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember) override;

private:
    MeetingHub& m_hub;
};

} // namespace korvel
