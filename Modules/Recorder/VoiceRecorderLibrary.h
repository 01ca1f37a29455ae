#pragma once
// The voice recorder's library: the recordings in the recordings folder, the search over
// them and their transcripts' index rows. Used on the main thread; nothing here waits on the
// disk or the database there. One worker reads the folder, opens the history database and
// runs every index change and search, in the order they were asked for; another does the
// file work of single recordings (moving to Trash, saving transcripts, checking a finished
// clip), so that it never waits behind the folder's read. A search answers the latest query
// only: the rows of an older one are never shown.

#include "Modules/Recorder/RecorderRecording.h"

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Core/Outcome.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class HistoryDatabase;
class VoiceAudio;

class VoiceRecorderLibrary final : public QObject {
    Q_OBJECT
public:
    using OpenDatabase = std::function<std::unique_ptr<HistoryDatabase>()>;
    using IndexChange = std::function<void(HistoryDatabase&)>;

    // Starts reading `directory` and opening the database (`openDatabase` runs on the worker).
    VoiceRecorderLibrary(std::shared_ptr<VoiceAudio> audio, QString directory, OpenDatabase openDatabase,
                         const Clock& clock, QObject* parent = nullptr);
    // Lets the index changes and file work already asked for finish; a folder read still
    // running is cancelled.
    ~VoiceRecorderLibrary() override;

    const QString& directory() const { return m_directory; }
    const std::vector<RecorderRecording>& recordings() const { return m_recordings; }
    const std::vector<RecorderRecording>& filteredRecordings() const { return m_filteredRecordings; }
    const RecorderRecording* find(const QUuid& id) const;
    const QString& query() const { return m_query; }
    // Searches again, also for the same text.
    void setQuery(const QString& query);
    const QString& libraryError() const { return m_libraryError; }
    bool isLoading() const { return m_isLoading; }
    // A search for the latest query has not answered yet: the filtered rows are older.
    bool isSearching() const { return m_isSearching; }
    // The folder has been read and no index change, search or file work is waiting or running.
    bool isIdle() const { return !m_isLoading && m_jobsInFlight == 0; }

    // A clip recorded now: listed first, and the query cleared.
    void insertRecorded(const RecorderRecording& recording);
    // The listed copy of a recording, replaced by id; searches again.
    void replace(const RecorderRecording& recording);
    // Takes the recording out of the list, and out of the folder's read when it is still running.
    void remove(const QUuid& id);
    // Keeps a clip out of the folder's read still running: its own listing comes from elsewhere.
    void excludeFromLoad(const QUuid& id);
    // Runs `change` on the database after the changes before it; a failure shows as the
    // library error, `failure` before the reason. Nothing without a database.
    void updateIndex(IndexChange change, const QString& failure);
    // Recomputes the filtered rows for the query.
    void refreshSearch();

    // Runs file work of one recording on the files worker and hands its outcome back here.
    template <typename F, typename C>
    void runFileWork(F work, C completion)
    {
        ++m_jobsInFlight;
        m_fileWorker.run(std::move(work), this, [this, completion = std::move(completion)](auto outcome) mutable {
            --m_jobsInFlight;
            completion(std::move(outcome));
        });
    }

signals:
    void loaded(); // once, when the folder's recordings have been merged into the list
    void recordingsChanged();
    void queryChanged();
    void libraryErrorChanged();
    void isSearchingChanged();

private:
    struct Loaded;
    void startLoading(OpenDatabase openDatabase);
    void libraryLoaded(Loaded& read);
    void setLibraryError(const QString& message);
    void setSearching(bool searching);

    std::shared_ptr<VoiceAudio> m_audio;
    QString m_directory;
    const Clock& m_clock;
    bool m_isLoading = true;
    bool m_hasDatabase = false;
    // Taken out of the list while it loaded: not listed when the loaded files arrive.
    QSet<QUuid> m_removedWhileLoading;
    CancellationSource m_loadCancellation;
    std::vector<RecorderRecording> m_recordings;
    std::vector<RecorderRecording> m_filteredRecordings;
    QString m_query;
    QString m_libraryError;
    LatestRequest m_searches; // the index worker skips a search a newer one replaced
    bool m_isSearching = false;
    int m_jobsInFlight = 0;
    // Only the index worker touches the database; the workers end before it goes.
    std::shared_ptr<HistoryDatabase> m_database;
    SerialWorker m_fileWorker{QStringLiteral("Recorder files")};
    SerialWorker m_indexWorker{QStringLiteral("Recorder library")};
};

} // namespace korvel
