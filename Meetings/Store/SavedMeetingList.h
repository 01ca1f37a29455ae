#pragma once
// The saved meetings as the views list and edit them: moving a meeting, or only its audio,
// to the Trash; exporting its notes; the user's edits of a processed meeting (speaker names,
// spellings, topics). Main thread only.

#include "Meetings/Store/MeetingList.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <functional>
#include <map>

namespace korvel {

class MeetingAnalysisQueue;
class MeetingRecordKeeper;
class MeetingRecordingControl;
class UserDefaults;

class SavedMeetingList final : public MeetingList {
    Q_OBJECT
public:
    static constexpr int kSpeakerNameLength = 80; // characters
    static constexpr int kTopicLength = 60;       // characters
    static constexpr int kMaximumTopics = 12;

    // `defaults`: the export's attribution setting and the learned vocabulary; none: the
    // attribution is included and nothing is learned.
    SavedMeetingList(MeetingRecordKeeper& records, const MeetingRecordingControl& recording,
                     MeetingAnalysisQueue& processing, UserDefaults* defaults, QObject* parent = nullptr);

    using MeetingList::records;
    const QList<MeetingRecord>& records() const override;
    bool isLoading() const override;
    const QSet<QUuid>& deletingIDs() const override;
    std::optional<QString> saveFailure(const QUuid& meetingID) const override;
    bool canDelete(const MeetingRecord& meeting) const override;
    bool canDeleteRecording(const MeetingRecord& meeting) const override;
    void deleteMeeting(const MeetingRecord& meeting) override;
    void deleteRecording(const MeetingRecord& meeting) override;
    void exportNotes(const MeetingRecord& meeting, const QString& path) override;
    QStringList categories() const override;
    void setCategories(const QUuid& meetingID, const QStringList& categories) override;
    void renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name) override;
    void correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember) override;

    // A deletion is under way.
    bool isBusy() const { return !m_deletionTasks.empty(); }
    // Calls `done` once every deletion under way has ended.
    void whenDeleted(std::function<void()> done) const;

signals:
    // The meeting's files are about to go; `keepingNotes` when only its audio goes.
    void removing(const QUuid& id, bool keepingNotes);
    void busyMayHaveChanged();

private:
    using TaskHandle = MeetingStoreTaskHandle;

    // The body both deletions share.
    void remove(const MeetingRecord& meeting, bool keepingNotes);
    void removed(const QUuid& id, const TaskHandle& task);

    MeetingRecordKeeper& m_records;
    const MeetingRecordingControl& m_recording;
    MeetingAnalysisQueue& m_processing;
    UserDefaults* m_defaults = nullptr;
    std::map<QUuid, TaskHandle> m_deletionTasks;
};

} // namespace korvel
