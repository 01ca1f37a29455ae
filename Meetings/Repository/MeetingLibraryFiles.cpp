/*
 * Keeps the meeting library on disk: one folder per meeting, with a record file and audio tracks.
 * Paths are built from the library root and a meeting's id. Saving, trashing and audio removal
 * share two in-memory tables, the last written revision and the set of trashed ids, and update
 * them only after the disk work has succeeded. Loading lists the folders, decodes the records in
 * parallel, then repairs cut-off meetings one after another and writes them back. The tables have
 * no lock, so calls on one object must not overlap.
 */
#include "Meetings/Repository/MeetingLibraryFiles.h"

#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/ParallelFor.h"
#include "Core/PrivateFolder.h"
#include "Core/RegularFile.h"
#include "Core/Uuid.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Repository/MeetingRepositoryError.h"
#include "Meetings/Repository/TrackFileLength.h"
#include "Meetings/Repository/UnfinishedTrackFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

KORVEL_DECLARE_LOG(lcMeetingLibrary)
KORVEL_DEFINE_LOG(lcMeetingLibrary, "MeetingRepository")

namespace korvel {

namespace {

// The returned bytes live until the end of the full expression, so constData() may be passed to a
// system call only within that same expression.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Looks at the entry itself, not at what a link points to, so a link whose target is gone still
// counts as existing.
bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0;
}

void moveFile(const QString& from, const QString& to)
{
    // rename works only within one file system and replaces a file that already has the target
    // name, so callers must pick a free name.
    if (::rename(native(from).constData(), native(to).constData()) != 0) {
        const int error = errno; // before building the message, which may change errno
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't move “%1”.").arg(QFileInfo(from).fileName()),
            systemErrorDescription(error)));
    }
}

QByteArray readWholeFile(const QString& path)
{
    QString reason;
    auto bytes = readRegularFile(path, reason, nullptr, LinkAtName::refuse);
    if (!bytes)
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't read %1.").arg(QFileInfo(path).fileName()),
            reason));
    return *std::move(bytes);
}

// Meeting folders and their files are the owner's alone, so a copied or moved folder stays private.
constexpr mode_t kPrivateFolderMode = S_IRWXU;

// Shared by saving, audio removal with its rollback, and the repair in load, so each of them
// leaves the record readable by the owner alone.
void writeRecordFile(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, bytes, FileAccess::ownerOnly);
}

// A folder itself, not a link to one: nothing is written through a link that leads out of the library.
bool isFolder(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder, and any missing folder above it, private; false with errno set on failure.
bool makePrivateFolders(const QString& path)
{
    const QByteArray name = native(path);
    if (::mkdir(name.constData(), kPrivateFolderMode) == 0)
        return true;
    // Something already has this name. Only a real folder will do; for a file or a link errno
    // becomes ENOTDIR, so the caller's message doesn't say that the folder exists.
    if (errno == EEXIST) {
        if (isFolder(name))
            return true;
        errno = ENOTDIR;
        return false;
    }
    const QString parent = QFileInfo(path).path();
    // Only a missing parent is worth a second try. With root/ID and no root, the first mkdir fails
    // with ENOENT, the recursion makes root, and the last line makes ID. A path that is its own
    // parent, such as "/", ends the recursion.
    if (errno != ENOENT || parent == path || !makePrivateFolders(parent))
        return false;
    // EEXIST is accepted here too, because another process may have made the folder since the
    // first try.
    return ::mkdir(name.constData(), kPrivateFolderMode) == 0 || (errno == EEXIST && isFolder(name));
}

// Zero passes; negative values, infinities and NaN don't. load refuses such a record before repair
// does arithmetic with its offsets.
bool hasValidTimes(const MeetingRecord& record)
{
    const auto valid = [](double seconds) { return std::isfinite(seconds) && seconds >= 0; };
    return valid(record.duration) && valid(record.microphoneOffset) && valid(record.systemOffset);
}

// These states belong to work in progress, so a record read from disk with one of them was left
// behind when that work ended early.
bool wasCutOff(MeetingStatus status) { return status == MeetingStatus::recording || isProcessing(status); }

// The names of the folder's entries in the order the file system lists them, hidden ones included.
QStringList listFolder(const QString& path)
{
    DIR* folder = ::opendir(native(path).constData());
    if (!folder) {
        const int error = errno;
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't open the meetings folder."), systemErrorDescription(error)));
    }
    QStringList names;
    // readdir returns null both at the end and on failure, and only errno tells the two apart, so
    // it is cleared before reading.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral(".."))
            names.append(name);
    }
    // Copied before closedir, which may change errno.
    const int error = errno;
    ::closedir(folder);
    if (error != 0)
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't open the meetings folder."), systemErrorDescription(error)));
    return names;
}

} // namespace

// trashItem must be callable: trash and trashAudio call it without testing it, and an empty
// std::function throws.
MeetingLibraryFiles::MeetingLibraryFiles(QString directory, TrashItem trashItem)
    : m_directory(std::move(directory)), m_trashItem(std::move(trashItem))
{
}

bool MeetingLibraryFiles::isStale(const QUuid& id, qint64 revision) const
{
    const auto saved = m_revisions.constFind(id);
    // An equal revision is not stale: after revision 5 was written, 4 is dropped while 5 and 6
    // pass. A meeting not yet written in this process, even one just loaded, accepts any revision
    // from 0 up.
    return saved != m_revisions.constEnd() ? revision < *saved : revision < 0;
}

QString MeetingLibraryFiles::trackPath(const std::optional<QString>& name, const QUuid& id) const
{
    // An invalid or absent name becomes an empty path. repair skips it, while trashAudio refuses
    // it.
    return meetingAudioPath(m_directory, name, id).value_or(QString());
}

QString MeetingLibraryFiles::prepare(const QUuid& id)
{
    if (m_deletedIDs.contains(id))
        throw Failure(MeetingRepositoryError::noSuchMeeting);
    const QString folderPath = meetingFolderPath(m_directory, id);
    // Cleared so that an old error isn't reported as the cause; if errno is still 0 after a
    // failure, the message goes out without a system reason.
    errno = 0;
    if (!makePrivateFolders(folderPath)) {
        const int error = errno;
        const QString sentence = QCoreApplication::translate("MeetingRepository", "Couldn't create the meeting's folder.");
        throw KorvelError(error != 0 ? messageWithSystemError(sentence, systemErrorDescription(error)) : sentence);
    }
    return folderPath;
}

void MeetingLibraryFiles::save(const MeetingRecord& record, qint64 revision)
{
    // An outdated save is dropped silently and looks like a success to the caller, whereas
    // trashAudio throws in the same case.
    if (m_deletedIDs.contains(record.id) || isStale(record.id, revision))
        return;
    prepare(record.id);
    writeRecordFile(meetingRecordPath(m_directory, record.id), encodeMeetingRecord(record));
    // Noted only after the write. If 4 is on disk and writing 6 fails, a save with 5 is still
    // accepted.
    m_revisions.insert(record.id, revision);
}

void MeetingLibraryFiles::trash(const QUuid& id, qint64 revision)
{
    if (m_deletedIDs.contains(id))
        return;
    const QString folderPath = meetingFolderPath(m_directory, id);
    // A folder that is already gone counts as trashed. If the Trash call throws, the id is not
    // marked, so later saves and another attempt still work.
    if (exists(folderPath))
        m_trashItem(folderPath);
    m_deletedIDs.insert(id);
    // The revision never goes down: trashing with 5 after a save with 7 keeps 7.
    m_revisions.insert(id, std::max(revision, m_revisions.value(id, 0)));
}

MeetingRecord MeetingLibraryFiles::trashAudio(const MeetingRecord& record, qint64 revision)
{
    if (m_deletedIDs.contains(record.id) || isStale(record.id, revision))
        throw Failure(MeetingRepositoryError::noSuchMeeting);

    // Whatever can fail without changing the disk comes first: encoding the new record, reading
    // the old one and checking the names. An error up to the mkdir below needs no rollback.
    MeetingRecord updated = record;
    updated.microphoneFile.reset();
    updated.systemFile.reset();
    updated.status = MeetingStatus::ready;
    updated.errorMessage.reset();
    const QByteArray updatedBytes = encodeMeetingRecord(updated);
    const QString recordPath = meetingRecordPath(m_directory, record.id);
    const QByteArray previousBytes = readWholeFile(recordPath);

    QStringList tracks;
    for (const auto& name : {record.microphoneFile, record.systemFile}) {
        if (!name)
            continue;
        const QString path = trackPath(name, record.id);
        // The extension check keeps a record from naming its own "meeting.json" as a track, which
        // is a valid file name but must not be moved. Case is ignored, so "A.CAF" passes.
        if (path.isEmpty() || QFileInfo(path).suffix().toLower() != kTrackFileExtension)
            throw Failure(MeetingRepositoryError::invalidTrackName);
        // Both tracks may name the same file; a second move of it would fail.
        if (!tracks.contains(path))
            tracks.append(path);
    }

    // The holding folder lies inside the meeting's folder, so tracks can be renamed into it
    // without copying, and the fresh UUID keeps its name unique.
    const QString holding = meetingFolderPath(m_directory, record.id) + QLatin1Char('/')
        + kRecordingHoldingFolderPrefix + newUuidString();
    if (::mkdir(native(holding).constData(), kPrivateFolderMode) != 0) {
        const int error = errno;
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't prepare the recording for the Trash."),
            systemErrorDescription(error)));
    }

    // Filled after each successful move, so a rollback touches only files that really left their
    // place.
    QList<std::pair<QString, QString>> moves; // (source, moved), in the order of the moves
    bool recordRewritten = false;
    // Puts every moved file and the previous record back, then rethrows the error that
    // stopped the removal. A file that cannot go back keeps the holding folder (and the
    // record that names it) so the audio is never lost.
    const auto rollBack = [&](std::exception_ptr cause) {
        bool holdingStillNeeded = false;
        // Undone in reverse, the last move first. A failure is logged and the loop goes on, so one
        // stuck file doesn't hold back the others.
        for (auto move = moves.crbegin(); move != moves.crend(); ++move) {
            try {
                moveFile(move->second, move->first);
            } catch (const KorvelError& error) {
                holdingStillNeeded = true;
                qCWarning(lcMeetingLibrary) << "Could not put back" << move->first << ":" << error.message();
            }
        }
        if (recordRewritten) {
            try {
                writeRecordFile(recordPath, previousBytes);
            } catch (const KorvelError& error) {
                qCWarning(lcMeetingLibrary) << "Could not restore" << recordPath << ":" << error.message();
            }
        }
        // rmdir removes only an empty folder, so it can't delete audio that is still inside.
        if (!holdingStillNeeded && ::rmdir(native(holding).constData()) != 0)
            qCWarning(lcMeetingLibrary) << "Could not remove" << holding << ":" << systemErrorDescription(errno);
        std::rethrow_exception(cause);
    };

    try {
        for (const QString& source : std::as_const(tracks)) {
            // A track that is already missing is no error; its name is still cleared from the
            // record.
            if (!exists(source))
                continue;
            const QString moved = holding + QLatin1Char('/') + QFileInfo(source).fileName();
            moveFile(source, moved);
            moves.append({source, moved});
        }
        // The record is rewritten before the Trash call because that call is the one step not
        // undone here. If it throws, the record and the tracks are put back.
        writeRecordFile(recordPath, updatedBytes);
        recordRewritten = true;
        m_trashItem(holding);
    } catch (...) {
        rollBack(std::current_exception());
    }
    m_revisions.insert(record.id, revision);
    return updated;
}

// Expects a record for which wasCutOff holds, and changes it in memory only; load writes it back.
void MeetingLibraryFiles::repair(MeetingRecord& record) const
{
    if (record.status == MeetingStatus::recording) {
        record.status = MeetingStatus::interrupted;
        record.errorMessage = interruptedMeetingMessage();
    } else {
        // The recording was complete: it waits for its analysis again, or keeps the notes
        // the cut-off analysis was replacing.
        record.status = record.summary ? MeetingStatus::ready : MeetingStatus::recorded;
        record.errorMessage.reset();
    }
    const std::pair<std::optional<QString>, double> tracks[] = {{record.microphoneFile, record.microphoneOffset},
                                                                {record.systemFile, record.systemOffset}};
    for (const auto& [name, offset] : tracks) {
        const QString path = trackPath(name, record.id);
        if (path.isEmpty())
            continue;
        // Must come before the length is read, since the recording may have stopped before the
        // file was completed.
        finishUnfinishedTrackFile(path);
        const auto length = readTrackFileLength(path);
        if (!length || length->frames < 1 || !std::isfinite(length->sampleRate) || length->sampleRate <= 0)
            continue;
        // The meeting lasts until its latest track ends. An offset of 1.5 s with 480000 frames at
        // 48000 Hz ends at 11.5 s, so a stored duration of 10 becomes 11.5, while one of 12 stays.
        record.duration = std::max(record.duration, offset + double(length->frames) / length->sampleRate);
    }
}

MeetingLibraryLoadResult MeetingLibraryFiles::load()
{
    MeetingLibraryLoadResult result;
    if (!exists(m_directory))
        return result;
    struct Listed {
        QUuid id;
        QString recordPath;
        std::optional<MeetingRecord> record; // nullopt when unreadable
        QString failure;                     // why it is unreadable
    };
    makeEntryPrivate(m_directory, lcMeetingLibrary);
    std::vector<Listed> listed;
    for (const QString& child : listFolder(m_directory)) {
        // Entries not named by a UUID are ignored, and so is a meeting folder without a record,
        // which prepare alone leaves behind; neither counts as unreadable.
        const auto id = parseUuid(child);
        if (!id || m_deletedIDs.contains(*id))
            continue;
        QString recordPath = meetingRecordPath(m_directory, *id);
        if (exists(recordPath))
            listed.push_back({*id, std::move(recordPath), std::nullopt, {}});
    }
    // Each meeting is read and decoded apart from the others, so several at once.
    parallelFor(qsizetype(listed.size()), [&](qsizetype i) {
        // Each task writes only to its own element and the vector no longer grows, so no lock is
        // needed.
        Listed& entry = listed[size_t(i)];
        const QString folderPath = meetingFolderPath(m_directory, entry.id);
        // Checked before the permission change and the clean-up below, which would otherwise act
        // on a folder outside the library.
        if (!isFolder(native(folderPath))) {
            entry.failure = QStringLiteral("its folder is a link to another folder");
            return;
        }
        makeFolderPrivate(folderPath, lcMeetingLibrary);
        removeAtomicWriteLeftoversOf(entry.recordPath, lcMeetingLibrary);
        try {
            entry.record = decodeMeetingRecord(readWholeFile(entry.recordPath));
        } catch (const std::exception& error) { // counted as unreadable below
            entry.failure = QString::fromUtf8(error.what());
            return;
        }
        // A folder copied under another id still holds the old id. Accepting it would give two
        // meetings one id, and saves would go to the wrong folder.
        if (entry.record->id != entry.id)
            entry.failure = QStringLiteral("the record is the one of meeting ") + uuidString(entry.record->id);
        else if (!hasValidTimes(*entry.record))
            entry.failure = QStringLiteral("its duration or a track's offset is negative or not a number");
        if (!entry.failure.isEmpty())
            entry.record.reset();
    });
    int unreadable = 0;
    int unsavedRepairs = 0;
    result.records.reserve(qsizetype(listed.size()));
    for (Listed& entry : listed) {
        if (!entry.record) {
            qCWarning(lcMeetingLibrary) << "Could not open the meeting in" << meetingFolderPath(m_directory, entry.id)
                                        << ":" << entry.failure;
            ++unreadable;
            continue;
        }
        MeetingRecord& record = *entry.record;
        const QString& recordPath = entry.recordPath;
        if (wasCutOff(record.status)) {
            repair(record);
            try {
                writeRecordFile(recordPath, encodeMeetingRecord(record));
            } catch (const std::exception& error) {
                qCWarning(lcMeetingLibrary) << "Could not save the recovered meeting in"
                                            << meetingFolderPath(m_directory, entry.id) << ":" << error.what();
                // The repaired meeting is still returned. Its old status stays on disk, so the
                // next load repairs it again.
                ++unsavedRepairs;
            }
        }
        result.records.append(std::move(record));
    }
    if (unreadable > 0)
        result.messages.append(unreadableMeetingsMessage(unreadable));
    if (unsavedRepairs > 0)
        result.messages.append(unsavedRepairsMessage());
    // Meetings with the same start keep the order in which the folder listed them.
    std::stable_sort(result.records.begin(), result.records.end(),
                     [](const MeetingRecord& a, const MeetingRecord& b) { return a.startedAt > b.startedAt; });
    return result;
}

} // namespace korvel
