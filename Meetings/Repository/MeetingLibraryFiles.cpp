#include "Meetings/Repository/MeetingLibraryFiles.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/ParallelFor.h"
#include "Core/RegularFile.h"
#include "Core/Uuid.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Repository/MeetingRepositoryError.h"
#include "Meetings/Repository/TrackFileLength.h"
#include "Meetings/Repository/UnfinishedTrackFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

KORVEL_DECLARE_LOG(lcMeetingLibrary)
KORVEL_DEFINE_LOG(lcMeetingLibrary, "MeetingRepository")

namespace korvel {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0;
}

void moveFile(const QString& from, const QString& to)
{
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
    auto bytes = readRegularFile(path, reason);
    if (!bytes)
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't read %1.").arg(QFileInfo(path).fileName()),
            reason));
    return *std::move(bytes);
}

bool hasValidTimes(const MeetingRecord& record)
{
    const auto valid = [](double seconds) { return std::isfinite(seconds) && seconds >= 0; };
    return valid(record.duration) && valid(record.microphoneOffset) && valid(record.systemOffset);
}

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
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral(".."))
            names.append(name);
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0)
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't open the meetings folder."), systemErrorDescription(error)));
    return names;
}

} // namespace

MeetingLibraryFiles::MeetingLibraryFiles(QString directory, TrashItem trashItem)
    : m_directory(std::move(directory)), m_trashItem(std::move(trashItem))
{
}

bool MeetingLibraryFiles::isStale(const QUuid& id, qint64 revision) const
{
    const auto saved = m_revisions.constFind(id);
    return saved != m_revisions.constEnd() ? revision < *saved : revision < 0;
}

QString MeetingLibraryFiles::trackPath(const std::optional<QString>& name, const QUuid& id) const
{
    return meetingAudioPath(m_directory, name, id).value_or(QString());
}

QString MeetingLibraryFiles::prepare(const QUuid& id)
{
    if (m_deletedIDs.contains(id))
        throw Failure(MeetingRepositoryError::noSuchMeeting);
    const QString folderPath = meetingFolderPath(m_directory, id);
    errno = 0;
    if (!QDir().mkpath(folderPath)) {
        const int error = errno;
        const QString sentence = QCoreApplication::translate("MeetingRepository", "Couldn't create the meeting's folder.");
        throw KorvelError(error != 0 ? messageWithSystemError(sentence, systemErrorDescription(error)) : sentence);
    }
    return folderPath;
}

void MeetingLibraryFiles::save(const MeetingRecord& record, qint64 revision)
{
    if (m_deletedIDs.contains(record.id) || isStale(record.id, revision))
        return;
    prepare(record.id);
    writeFileAtomically(meetingRecordPath(m_directory, record.id), encodeMeetingRecord(record));
    m_revisions.insert(record.id, revision);
}

void MeetingLibraryFiles::trash(const QUuid& id, qint64 revision)
{
    if (m_deletedIDs.contains(id))
        return;
    const QString folderPath = meetingFolderPath(m_directory, id);
    if (exists(folderPath))
        m_trashItem(folderPath);
    m_deletedIDs.insert(id);
    m_revisions.insert(id, std::max(revision, m_revisions.value(id, 0)));
}

MeetingRecord MeetingLibraryFiles::trashAudio(const MeetingRecord& record, qint64 revision)
{
    if (m_deletedIDs.contains(record.id) || isStale(record.id, revision))
        throw Failure(MeetingRepositoryError::noSuchMeeting);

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
        if (path.isEmpty() || QFileInfo(path).suffix().toLower() != kTrackFileExtension)
            throw Failure(MeetingRepositoryError::invalidTrackName);
        if (!tracks.contains(path))
            tracks.append(path);
    }

    const QString holding = meetingFolderPath(m_directory, record.id) + QLatin1Char('/')
        + kRecordingHoldingFolderPrefix + newUuidString();
    if (::mkdir(native(holding).constData(), 0777) != 0) {
        const int error = errno;
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("MeetingRepository", "Couldn't prepare the recording for the Trash."),
            systemErrorDescription(error)));
    }

    QList<std::pair<QString, QString>> moves; // (source, moved), in the order of the moves
    bool recordRewritten = false;
    // Puts every moved file and the previous record back, then rethrows the error that
    // stopped the removal. A file that cannot go back keeps the holding folder (and the
    // record that names it) so the audio is never lost.
    const auto rollBack = [&](std::exception_ptr cause) {
        bool holdingStillNeeded = false;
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
                writeFileAtomically(recordPath, previousBytes);
            } catch (const KorvelError& error) {
                qCWarning(lcMeetingLibrary) << "Could not restore" << recordPath << ":" << error.message();
            }
        }
        if (!holdingStillNeeded && ::rmdir(native(holding).constData()) != 0)
            qCWarning(lcMeetingLibrary) << "Could not remove" << holding << ":" << systemErrorDescription(errno);
        std::rethrow_exception(cause);
    };

    try {
        for (const QString& source : std::as_const(tracks)) {
            if (!exists(source))
                continue;
            const QString moved = holding + QLatin1Char('/') + QFileInfo(source).fileName();
            moveFile(source, moved);
            moves.append({source, moved});
        }
        writeFileAtomically(recordPath, updatedBytes);
        recordRewritten = true;
        m_trashItem(holding);
    } catch (...) {
        rollBack(std::current_exception());
    }
    m_revisions.insert(record.id, revision);
    return updated;
}

void MeetingLibraryFiles::repair(MeetingRecord& record) const
{
    record.status = MeetingStatus::interrupted;
    record.errorMessage = interruptedMeetingMessage();
    const std::pair<std::optional<QString>, double> tracks[] = {{record.microphoneFile, record.microphoneOffset},
                                                                {record.systemFile, record.systemOffset}};
    for (const auto& [name, offset] : tracks) {
        const QString path = trackPath(name, record.id);
        if (path.isEmpty())
            continue;
        finishUnfinishedTrackFile(path);
        const auto length = readTrackFileLength(path);
        if (!length || length->frames < 1 || !std::isfinite(length->sampleRate) || length->sampleRate <= 0)
            continue;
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
    };
    std::vector<Listed> listed;
    for (const QString& child : listFolder(m_directory)) {
        const auto id = parseUuid(child);
        if (!id || m_deletedIDs.contains(*id))
            continue;
        QString recordPath = meetingRecordPath(m_directory, *id);
        if (exists(recordPath))
            listed.push_back({*id, std::move(recordPath), std::nullopt});
    }
    // Each file is read and decoded apart from the others, so several at once.
    parallelFor(qsizetype(listed.size()), [&](qsizetype i) {
        try {
            listed[size_t(i)].record = decodeMeetingRecord(readWholeFile(listed[size_t(i)].recordPath));
        } catch (const std::exception&) { // counted as unreadable below
        }
    });
    int unreadable = 0;
    int unsavedRepairs = 0;
    result.records.reserve(qsizetype(listed.size()));
    for (Listed& entry : listed) {
        if (!entry.record || entry.record->id != entry.id || !hasValidTimes(*entry.record)) {
            ++unreadable;
            continue;
        }
        MeetingRecord& record = *entry.record;
        const QString& recordPath = entry.recordPath;
        if (wasCutOff(record.status)) {
            repair(record);
            try {
                writeFileAtomically(recordPath, encodeMeetingRecord(record));
            } catch (const std::exception&) {
                ++unsavedRepairs;
            }
        }
        result.records.append(std::move(record));
    }
    if (unreadable > 0)
        result.messages.append(unreadableMeetingsMessage(unreadable));
    if (unsavedRepairs > 0)
        result.messages.append(unsavedRepairsMessage());
    std::stable_sort(result.records.begin(), result.records.end(),
                     [](const MeetingRecord& a, const MeetingRecord& b) { return a.startedAt > b.startedAt; });
    return result;
}

} // namespace korvel
