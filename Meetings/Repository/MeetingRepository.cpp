/*
 * Queues the library's file operations on one serial worker and passes each outcome to the
 * caller's completion. Operations run in the order they were asked for, so the file object needs
 * no lock. Audio paths are computed directly, from the constant root alone.
 */
#include "Meetings/Repository/MeetingRepository.h"

#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Platform/Trash/Trash.h"

namespace korvel {

// m_files copies m_directory, so the root must be declared before it. An empty trashItem is
// replaced here because m_files calls it untested.
MeetingRepository::MeetingRepository(QString directory, TrashItem trashItem)
    : m_directory(std::move(directory))
    , m_files(m_directory, trashItem ? std::move(trashItem) : TrashItem([](const QString& path) { moveToTrash(path); }))
    , m_worker(QStringLiteral("app.korvel.meeting-repository"))
{
}

// Queued jobs use m_files through this, so they must finish before any member is destroyed.
MeetingRepository::~MeetingRepository() { m_worker.waitUntilIdle(); }

std::optional<QString> MeetingRepository::audioPath(const std::optional<QString>& name, const QUuid& id) const
{
    return meetingAudioPath(m_directory, name, id);
}

void MeetingRepository::prepare(const QUuid& id, QObject* context, Completion<QString> completion)
{
    m_worker.run([this, id] { return m_files.prepare(id); }, context, std::move(completion));
}

void MeetingRepository::load(QObject* context, Completion<LoadResult> completion)
{
    m_worker.run([this] { return m_files.load(); }, context, std::move(completion));
}

void MeetingRepository::save(const MeetingRecord& record, qint64 revision, QObject* context,
                             Completion<void> completion)
{
    // The job holds its own copy of the record, so the caller may go on changing the original.
    m_worker.run([this, record, revision] { m_files.save(record, revision); }, context, std::move(completion));
}

void MeetingRepository::trash(const QUuid& id, qint64 revision, QObject* context, Completion<void> completion)
{
    m_worker.run([this, id, revision] { m_files.trash(id, revision); }, context, std::move(completion));
}

void MeetingRepository::trashAudio(const MeetingRecord& record, qint64 revision, QObject* context,
                                   Completion<MeetingRecord> completion)
{
    m_worker.run([this, record, revision] { return m_files.trashAudio(record, revision); }, context,
                 std::move(completion));
}

} // namespace korvel
