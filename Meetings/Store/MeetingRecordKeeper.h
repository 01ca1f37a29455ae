#pragma once
// The meetings every part of the store shares: the records in list order, their load at
// start, their saves and the revision that orders them, the ids being deleted, notes set
// aside for a regeneration, the last failure and the quitting flag every part obeys.
// A record whose last save failed is saved again at its next change, after a delay that
// grows while the saves keep failing, and at quit. Main thread only.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingRepository.h"
#include "Meetings/Store/MeetingPlaybackLibrary.h"
#include "Meetings/Store/MeetingRecordEditing.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>

namespace korvel {

class MeetingRecordKeeper final : public QObject, public MeetingRecordEditing, public MeetingPlaybackLibrary {
    Q_OBJECT
public:
    // Seconds before the first retry of a failed save; each failed retry doubles it, up to the last.
    static constexpr double kFirstRetryDelay = 5;
    static constexpr double kLongestRetryDelay = 60;

    // `accountName`: the user's account name for speaker naming, read on the file worker at load
    // and on the main thread after; `scheduler` times the retries.
    MeetingRecordKeeper(const QString& directory, MeetingRepository::TrashItem trashItem,
                        std::function<QString()> accountName, Scheduler& scheduler, QObject* parent = nullptr);

    // Reads the library. The records are announced as soon as they are read; loaded() follows,
    // with isLoading() false, once their speaker names were completed off the main thread.
    void load();
    bool isLoading() const { return m_isLoading; }

    const QList<MeetingRecord>& records() const { return m_records; }
    // The meeting with this id; nullptr when there is none.
    MeetingRecord* record(const QUuid& id);
    // Announces a change made in place through record().
    void announceChange() { emit recordsChanged(); }
    // Saves the record in the background; isBusy() until the save ended.
    void persist(const MeetingRecord& record);
    // Why the meeting's last save failed; nullopt once it is on disk as it stands.
    std::optional<QString> saveFailure(const QUuid& id) const;
    // Saves every record whose last save failed now, without waiting for the next retry.
    void saveUnsavedAgain();
    // Changes the record in place and saves it, unless it is being deleted or is gone.
    void updateRecord(const QUuid& id, const std::function<void(MeetingRecord&)>& change);
    // Puts `record` first and saves it.
    void insertFirst(const MeetingRecord& record);
    // Takes the meeting out of the list once its files left the disk.
    void forget(const QUuid& id);

    // The revision of the next write; writes of a meeting land in revision order.
    qint64 nextRevision() { return ++m_revision; }
    qint64 revision() const { return m_revision; }
    MeetingRepository& repository() { return m_repository; }
    // Trims, clean-ups and exports, one after the other off the main thread.
    SerialWorker& fileWorker() { return m_fileWorker; }

    // Ids of the meetings whose deletion is under way; the meeting list announces them.
    const QSet<QUuid>& deletingIDs() const { return m_deletingIDs; }
    void beginDeleting(const QUuid& id) { m_deletingIDs.insert(id); }
    void endDeleting(const QUuid& id) { m_deletingIDs.remove(id); }

    // Notes set aside while new ones are written; a save keeps them in the file meanwhile.
    bool hasSetAsideSummary(const QUuid& id) const { return m_setAsideSummaries.count(id) > 0; }
    void setSummaryAside(const QUuid& id, const MeetingSummary& summary) { m_setAsideSummaries[id] = summary; }
    std::optional<MeetingSummary> takeSetAsideSummary(const QUuid& id);
    // Puts notes set aside back into a record that will not get new ones.
    void restoreSetAsideSummary(const QUuid& id);

    // Every topic of the saved meetings, once each, in code-point order.
    QStringList categories() const;
    // The user's own names in a meeting: the event's current user, then the account name.
    QStringList selfNames(const MeetingRecord& record) const;

    // The last failure text of a meetings operation; nullopt when none.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);

    // The store is quitting: nothing new starts, and no retry is timed any more.
    bool isQuitting() const { return m_isQuitting; }
    void setQuitting();

    // A save is under way.
    bool isBusy() const { return !m_saveTasks.empty(); }
    // Calls `done` once every save under way has ended.
    void whenSaved(std::function<void()> done) const;

    // MeetingRecordEditing
    QList<MeetingRecord>& editedRecords() override { return m_records; }
    bool isDeleting(const QUuid& meetingID) const override { return m_deletingIDs.contains(meetingID); }
    bool isQuittingEdits() const override { return m_isQuitting; }
    void saveEditedRecord(const MeetingRecord& record) override;
    void showEditError(const QString& message) override { setErrorMessage(message); }

    // MeetingPlaybackLibrary
    std::optional<QString> trackPath(const std::optional<QString>& name, const QUuid& meetingID) const override
    {
        return m_repository.audioPath(name, meetingID);
    }
    void showPlaybackError(const QString& message) override { setErrorMessage(message); }

signals:
    void recordsChanged();
    void isLoadingChanged();
    // The load ended, well or not.
    void loaded();
    void errorMessageChanged();
    // Records were loaded, saved or taken out: the reminders they link to may differ.
    void recordsStored();
    void busyMayHaveChanged();
    // A meeting's save failed, or a meeting that was not saved is on disk again.
    void saveFailuresChanged();

private:
    void libraryLoaded(Outcome<MeetingRepository::LoadResult> outcome);
    void finishLoading();
    void save(const MeetingRecord& record);
    void saveEnded(const QUuid& id, qint64 revision, const std::optional<QString>& failure);
    void scheduleRetry();

    QList<MeetingRecord> m_records;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    qint64 m_revision = 0;
    QSet<QUuid> m_deletingIDs;
    std::map<QUuid, MeetingSummary> m_setAsideSummaries;
    std::map<QUuid, MeetingStoreTaskHandle> m_saveTasks;
    bool m_isQuitting = false;
    std::function<QString()> m_accountName;
    Scheduler& m_scheduler;
    std::map<QUuid, qint64> m_lastSaveRevisions; // of the newest save asked for, per meeting
    std::map<QUuid, QString> m_saveFailures;     // why each unsaved meeting's newest save failed
    std::optional<QString> m_saveErrorMessage;   // the error line a failed save set
    TimerHandle m_retryTimer;
    double m_retryDelay = kFirstRetryDelay;

    SerialWorker m_fileWorker{QStringLiteral("meeting-store-files")};
    MeetingRepository m_repository; // last: its queued saves finish before the keeper goes
};

} // namespace korvel
