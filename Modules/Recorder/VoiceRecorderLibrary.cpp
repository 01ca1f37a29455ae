#include "Modules/Recorder/VoiceRecorderLibrary.h"

#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/PrivateFolder.h"
#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderLibrary.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Storage/HistoryDatabase.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace korvel {

namespace {
const QString kLoadFailed = QStringLiteral("Recordings couldn’t be loaded: ");
const QString kSearchUnavailable = QStringLiteral("Transcript search is unavailable: ");
const QString kSearchFailed = QStringLiteral("Transcript search failed: ");
} // namespace

struct VoiceRecorderLibrary::Loaded {
    std::vector<RecorderRecording> recordings;
    bool hasDatabase = false;
    QString error; // the last failure, as the library error shows it
};

VoiceRecorderLibrary::VoiceRecorderLibrary(std::shared_ptr<VoiceAudio> audio, QString directory,
                                           OpenDatabase openDatabase, const Clock& clock, QObject* parent)
    : QObject(parent), m_audio(std::move(audio)), m_directory(std::move(directory)), m_clock(clock)
{
    // Clips an earlier version saved open to others become the owner's alone; the temporaries
    // of the library's own files that a write cut off left go, before the worker writes one.
    if (!m_directory.isEmpty())
        m_fileWorker.post([directory = m_directory] {
            makeFolderPrivate(directory, lcStorage);
            const QString lengths = QFileInfo(recorderClipLengthsPath(directory)).fileName();
            removeAtomicWriteLeftovers(
                directory, [&](QStringView name) { return name == lengths || isRecorderTranscriptFileName(name); },
                lcStorage);
        });
    startLoading(std::move(openDatabase));
}

VoiceRecorderLibrary::~VoiceRecorderLibrary()
{
    m_loadCancellation.cancel();
    // Index changes, trash moves and transcript saves already asked for are not lost.
    m_fileWorker.waitUntilIdle();
    m_indexWorker.waitUntilIdle();
}

void VoiceRecorderLibrary::startLoading(OpenDatabase openDatabase)
{
    const CancellationToken token = m_loadCancellation.token();
    m_indexWorker.run(
        [this, audio = m_audio, directory = m_directory, openDatabase = std::move(openDatabase), &clock = m_clock,
         token] {
            Loaded loaded;
            std::optional<RecorderClipLengths> newLengths; // to keep, when a clip was read or one is gone
            try {
                if (directory.isEmpty())
                    throw Failure<RecorderError>(RecorderError::directoryUnavailable);
                RecorderClipLengths lengths(directory);
                loaded.recordings = loadRecorderLibrary(
                    directory,
                    [&](const QFileInfo& file) {
                        return lengths.length(file, [&](const QString& path) {
                            token.throwIfCancelled();
                            return audio->fileDuration(path);
                        });
                    },
                    clock);
                if (lengths.changed())
                    newLengths = std::move(lengths);
            } catch (const KorvelError& error) {
                loaded.error = kLoadFailed + error.message();
            }
            try {
                if (openDatabase)
                    m_database = openDatabase();
            } catch (const KorvelError& error) {
                loaded.error = kSearchUnavailable + error.message();
            }
            // A file job: neither the list nor the first search waits for the write; if it fails,
            // the next start reads the lengths again.
            if (newLengths)
                m_fileWorker.post([lengths = std::move(*newLengths)] {
                    try {
                        lengths.save();
                    } catch (const KorvelError&) {
                    }
                });
            loaded.hasDatabase = m_database != nullptr;
            if (!m_database)
                return loaded;
            // The rows before a failing one are kept; the rest are not written.
            try {
                m_database->inTransaction([&] {
                    for (const RecorderRecording& recording : loaded.recordings) {
                        token.throwIfCancelled();
                        if (!recording.transcript)
                            continue;
                        try {
                            m_database->upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path),
                                                         recording.date, recording.duration, *recording.transcript);
                        } catch (const KorvelError& error) {
                            loaded.error = kSearchUnavailable + error.message();
                            return;
                        }
                    }
                });
            } catch (const KorvelError& error) {
                loaded.error = kSearchUnavailable + error.message();
            }
            return loaded;
        },
        this,
        [this](Outcome<Loaded> outcome) {
            Loaded loaded;
            if (outcome.ok())
                loaded = std::move(outcome.get());
            else
                loaded.error = kLoadFailed + recorderFailureMessage(outcome.error());
            libraryLoaded(loaded);
        });
}

void VoiceRecorderLibrary::libraryLoaded(Loaded& read)
{
    m_hasDatabase = read.hasDatabase;
    m_isLoading = false;
    if (!read.error.isEmpty())
        setLibraryError(read.error);
    // What was recorded since the start is listed already, and what was taken out stays out.
    QSet<QUuid> excluded = std::move(m_removedWhileLoading);
    m_removedWhileLoading.clear();
    m_recordings = mergeLoadedRecordings(std::move(m_recordings), std::move(read.recordings), excluded);
    emit loaded();
}

const RecorderRecording* VoiceRecorderLibrary::find(const QUuid& id) const
{
    const auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [&](const auto& r) { return r.id == id; });
    return it == m_recordings.end() ? nullptr : &*it;
}

void VoiceRecorderLibrary::setQuery(const QString& query)
{
    if (m_query != query) {
        m_query = query;
        emit queryChanged();
    }
    refreshSearch();
}

void VoiceRecorderLibrary::insertRecorded(const RecorderRecording& recording)
{
    m_recordings.insert(m_recordings.begin(), recording);
    m_query.clear();
    emit queryChanged();
    refreshSearch();
}

void VoiceRecorderLibrary::replace(const RecorderRecording& recording)
{
    for (auto* list : {&m_recordings, &m_filteredRecordings})
        for (RecorderRecording& listed : *list)
            if (listed.id == recording.id)
                listed = recording;
    refreshSearch();
}

void VoiceRecorderLibrary::remove(const QUuid& id)
{
    std::erase_if(m_recordings, [&](const RecorderRecording& r) { return r.id == id; });
    // The other rows' matches stay as they are: the filtered rows need no search.
    std::erase_if(m_filteredRecordings, [&](const RecorderRecording& r) { return r.id == id; });
    excludeFromLoad(id);
    emit recordingsChanged();
}

void VoiceRecorderLibrary::excludeFromLoad(const QUuid& id)
{
    if (m_isLoading)
        m_removedWhileLoading.insert(id);
}

void VoiceRecorderLibrary::updateIndex(IndexChange change, const QString& failure)
{
    // Posted while loading it runs once the database is open, after the load's own rows.
    ++m_jobsInFlight;
    m_indexWorker.run(
        [this, change = std::move(change)] {
            if (!m_database)
                return QString();
            try {
                change(*m_database);
            } catch (const KorvelError& error) {
                return error.message();
            }
            return QString();
        },
        this,
        [this, failure](Outcome<QString> outcome) {
            --m_jobsInFlight;
            const QString reason = outcome.ok() ? outcome.get() : recorderFailureMessage(outcome.error());
            if (!reason.isEmpty())
                setLibraryError(failure + reason);
        });
}

void VoiceRecorderLibrary::refreshSearch()
{
    const quint64 generation = m_searches.advance();
    const QString query = m_query.trimmed();
    if (query.isEmpty() || m_isLoading || !m_hasDatabase) {
        if (query.isEmpty())
            m_filteredRecordings = m_recordings;
        else
            m_filteredRecordings.clear();
        setSearching(false);
        emit recordingsChanged();
        return;
    }
    setSearching(true);
    struct Hits {
        QSet<QUuid> ids; // the recordings that match, by transcript, date or name
        QString error;
    };
    ++m_jobsInFlight;
    // Dates are formatted and folded for every recording: on the worker, over the list as it
    // is now. A change to the list searches again.
    m_indexWorker.run(
        [this, query, generation, recordings = m_recordings] {
            Hits hits;
            // A newer query will search again.
            if (!m_searches.isLatest(generation))
                return hits;
            QSet<QUuid> transcriptHits;
            try {
                for (const TranscriptSearchResult& result : m_database->searchTranscripts(query, INT_MAX))
                    transcriptHits.insert(result.recordingID);
            } catch (const KorvelError& error) {
                hits.error = error.message();
                return hits;
            }
            for (const RecorderRecording& recording : recordings)
                if (recorderRecordingMatches(recording, query, transcriptHits))
                    hits.ids.insert(recording.id);
            return hits;
        },
        this,
        [this, generation](Outcome<Hits> outcome) {
            --m_jobsInFlight;
            if (!m_searches.isLatest(generation))
                return;
            Hits hits;
            if (outcome.ok())
                hits = std::move(outcome.get());
            else
                hits.error = recorderFailureMessage(outcome.error());
            m_filteredRecordings.clear();
            if (hits.error.isEmpty()) {
                // In the list's order; a row removed meanwhile is left out.
                for (const RecorderRecording& recording : m_recordings)
                    if (hits.ids.contains(recording.id))
                        m_filteredRecordings.push_back(recording);
            } else {
                setLibraryError(kSearchFailed + hits.error);
            }
            setSearching(false);
            emit recordingsChanged();
        });
}

void VoiceRecorderLibrary::setLibraryError(const QString& message)
{
    if (m_libraryError == message)
        return;
    m_libraryError = message;
    emit libraryErrorChanged();
}

void VoiceRecorderLibrary::setSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
}

} // namespace korvel

#include "moc_VoiceRecorderLibrary.cpp"
