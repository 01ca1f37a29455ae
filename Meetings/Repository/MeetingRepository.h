#pragma once
// The meeting library on disk as a service of its own: every file operation runs on
// the repository's worker, one at a time, and hands its outcome back to the caller's
// thread. Saves carry a revision, and a save older than the last one written is dropped.

#include "Core/Outcome.h"
#include "Core/SerialWorker.h"
#include "Meetings/Repository/MeetingLibraryFiles.h"

#include <QObject>

#include <functional>
#include <optional>

namespace korvel {

class MeetingRepository {
public:
    using LoadResult = MeetingLibraryLoadResult;
    using TrashItem = MeetingLibraryFiles::TrashItem;
    template <typename T>
    using Completion = std::function<void(Outcome<T>)>;

    // `directory` is the library root ("Meetings" in the application support folder for
    // the application); `trashItem` defaults to the desktop Trash.
    explicit MeetingRepository(QString directory, TrashItem trashItem = {});
    // Finishes every operation already asked for, so no queued save is lost.
    ~MeetingRepository();
    MeetingRepository(const MeetingRepository&) = delete;
    MeetingRepository& operator=(const MeetingRepository&) = delete;

    const QString& directory() const { return m_directory; }

    // root/ID/name for a valid track name, nullopt otherwise. Any thread, without waiting.
    std::optional<QString> audioPath(const std::optional<QString>& name, const QUuid& id) const;

    // Each completion runs on `context`'s thread and is dropped when `context` is gone.
    void prepare(const QUuid& id, QObject* context, Completion<QString> completion);
    void load(QObject* context, Completion<LoadResult> completion);
    void save(const MeetingRecord& record, qint64 revision, QObject* context, Completion<void> completion);
    void trash(const QUuid& id, qint64 revision, QObject* context, Completion<void> completion);
    void trashAudio(const MeetingRecord& record, qint64 revision, QObject* context,
                    Completion<MeetingRecord> completion);

private:
    const QString m_directory;
    MeetingLibraryFiles m_files; // touched only on m_worker
    SerialWorker m_worker;       // last, so it stops before the files go
};

} // namespace korvel
